// The name a crash report shows for the calling thread; the platform sets it.
#pragma once

// Best effort: a name the system cannot take is left unset.
void NameThisThread(const char* name);
