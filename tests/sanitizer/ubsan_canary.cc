// Does one thing the undefined-behaviour sanitizer must stop: a double too
// large for long long cast to it.  The sanitizer build runs it and expects
// the run to end with the report; a build that lets it pass would let the
// tests pass over every report of that kind.
#include <cstdio>

int main(int argc, char**) {
  volatile double huge = 2.4e20 * argc;
  volatile long long cast = static_cast<long long>(huge);
  std::printf("the cast of %g gave %lld and the run went on\n", static_cast<double>(huge),
              static_cast<long long>(cast));
  return 0;
}
