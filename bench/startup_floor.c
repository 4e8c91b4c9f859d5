/* zorbl-startup-floor: the floor of the start-up measurement. It does only what any program that
 * draws the title menu on a terminal must: it takes the terminal's keys one by one without echo
 * (tcgetattr, tcsetattr), writes the bytes it is given, one write for each argument (the benchmark
 * passes it zorbl-edit's own start-up bytes, cut where zorbl-edit cuts its writes), and waits for a
 * key. It is linked as zorbl-edit is (-static-pie), so what separates the two is what zorbl-edit
 * does beyond writing its bytes: the fork, the exec, the pseudo-terminal and the emulated terminal
 * cost both the same. */

#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  struct termios saved;
  const int terminal = tcgetattr(0, &saved) == 0;
  if (terminal) {
    struct termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
  }
  for (int i = 1; i < argc; ++i) {
    const char* bytes = argv[i];
    size_t left = strlen(bytes);
    while (left > 0) {
      const ssize_t written = write(1, bytes, left);
      if (written <= 0) return 1;
      bytes += written;
      left -= (size_t)written;
    }
  }
  char key;
  const ssize_t got = read(0, &key, 1);
  if (terminal) tcsetattr(0, TCSANOW, &saved);
  return got == 1 ? 0 : 1;
}
