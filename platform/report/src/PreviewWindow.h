#pragma once

namespace report {

class Report;

// A plain preview: the viewer with paging and printing, until the user closes it.
void showPreviewWindow(Report& report);

}  // namespace report
