// The question put to the user: send the report(s) or not, with a link to the
// privacy policy.
#pragma once

#include <string>

#include "app/crash_sender/sender_texts.h"

// kDecline: the player said "不发送", the reports go; kKeep: no answer (the
// dialog closed, no display), they are offered again at the next start.
enum class OfferAnswer { kSend, kDecline, kKeep };

// The answer for tests and unattended runs: CRASH_SENDER_ANSWER=send, decline
// or keep.
// Unset (the shipped case) means the user is asked.
bool PresetAnswer(OfferAnswer* answer);

// Shows the dialog and waits for the answer. Without a display the report is kept.
OfferAnswer AskToSend(const SenderTexts& texts, const std::string& heading, const std::string& body,
                      const std::string& privacy_url);

// Tells the user how sending went (nothing when the answer was preset).
void ShowSendResult(const SenderTexts& texts, bool delivered);
