// One HTTP exchange through libsoup, the HTTP library the desktop's web engine
// already brings, made synchronous on a private main context so that any
// thread may call it and nothing waits past the given limits. What the HTTP
// sides of this desktop share (the usage report's form, the crash upload);
// callers use post_form.h and the crash sender's report_upload.h.
#pragma once

#include "report/http_exchange.h"

typedef struct _SoupMessage SoupMessage;

// Sends message once: no redirect is followed, nothing is retried; of the
// answer's body only the first few kilobytes are kept.
HttpAnswer ExchangeOnce(SoupMessage* message, const HttpLimits& limits);
