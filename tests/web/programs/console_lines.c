/* Reads two lines from the console, each after a prompt without a newline, and says them back;
 * ends with status 5 once both came, 6 when input ended first. */
#include <stdio.h>
#include <string.h>

int main(void) {
  char line[256];
  for (int i = 1; i <= 2; ++i) {
    printf("line %d? ", i);
    fflush(stdout);
    if (!fgets(line, sizeof line, stdin)) return 6;
    line[strcspn(line, "\n")] = '\0';
    printf("got [%s]\n", line);
  }
  return 5;
}
