// Preloaded in front of the C library: `time` answers the seconds given in ESSAI_HORLOGE.
#include <stdlib.h>
#include <time.h>

extern "C" time_t time(time_t* t) noexcept {
  const char* text = getenv("ESSAI_HORLOGE");
  const time_t now = text != nullptr ? static_cast<time_t>(strtoll(text, nullptr, 10)) : 0;
  if (t != nullptr) *t = now;
  return now;
}
