/* What both programs of bench/open-window-bench do at their window's first draw: print the time
 * (seconds since the epoch, to the microsecond) and end at once. One definition, so that both
 * sides measure the same moment. */
#pragma once

#include <stdio.h>
#include <time.h>
#include <unistd.h>

__attribute__((noreturn)) static inline void print_draw_time_and_exit(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  printf("%lld.%06ld\n", (long long)now.tv_sec, now.tv_nsec / 1000);
  fflush(stdout);
  _exit(0);
}
