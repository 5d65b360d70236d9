#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "protocol/protocol.h"

// Standard input is unbuffered, so what the descriptor holds is exactly what
// the command reader gets next. Nothing is read here.
int inputWaiting() {
  pollfd input = {0, POLLIN, 0};
  int ready;
  do ready = poll(&input, 1, 0);
  while (ready < 0 && errno == EINTR);
  if (ready == 0) return 0;
  // A descriptor that cannot be polled, has failed or has been hung up by the
  // interface counts as input: the search stops and the reader meets the end.
  if (ready < 0 || (input.revents & (POLLERR | POLLNVAL))) return 1;
  int bytes = 0;
  if (ioctl(0, FIONREAD, &bytes) != 0) return 1;
  // Readable with no bytes is the end of the input.
  return bytes > 0 ? bytes : 1;
}
