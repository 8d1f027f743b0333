#include "app/crash_sender/offer_dialog.h"

#include <cstdlib>
#include <cstring>

bool PresetAnswer(OfferAnswer* answer) {
  const char* preset = std::getenv("CRASH_SENDER_ANSWER");
  if (preset == nullptr) return false;
  *answer = std::strcmp(preset, "send") == 0 ? OfferAnswer::kSend : OfferAnswer::kKeep;
  return true;
}
