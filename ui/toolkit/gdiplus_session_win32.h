// GDI+ for the whole process (internal to the toolkit): started by the first
// painter or image that needs it, shut down by toolkit::Terminate.
#pragma once

namespace toolkit {

bool StartGdiplus();
// Every GDI+ object must be gone before.
void StopGdiplus();

}  // namespace toolkit
