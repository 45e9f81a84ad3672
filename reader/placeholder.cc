// Keeps the reader libraries non-empty while a folder has no code yet.
