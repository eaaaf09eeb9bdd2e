#pragma once

namespace rtl {

// Keeps what the process frees for its next allocations, where glibc would give it back to the
// system: the top of the heap past the trim threshold, and every block over the mapping
// threshold, which it maps and unmaps on its own. A print allocates and frees the same page
// buffers on every page (Qt's PDF writer compresses each page into a fresh buffer), and each
// page then pays a brk or munmap and the page faults of mapping the memory in again. Called
// once where a program starts, before its first allocation of size: a process-wide setting,
// which a plug-in cannot own, so the host sets it for its plug-ins.
void KeepFreedMemory();

}  // namespace rtl
