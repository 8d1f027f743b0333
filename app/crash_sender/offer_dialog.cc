#include "app/crash_sender/offer_dialog.h"

#include <cstdlib>
#include <cstring>

bool PresetAnswer(OfferAnswer* answer) {
  const char* preset = std::getenv("CRASH_SENDER_ANSWER");
  if (preset == nullptr) return false;
  if (std::strcmp(preset, "send") == 0)
    *answer = OfferAnswer::kSend;
  else if (std::strcmp(preset, "decline") == 0)
    *answer = OfferAnswer::kDecline;
  else
    *answer = OfferAnswer::kKeep;
  return true;
}
