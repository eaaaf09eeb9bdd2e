#pragma once

#include <QString>

#include <vector>

namespace textprint {

// Characters per inch of a run. Default is the job's default pitch.
enum class Pitch { Default, Cpi10, Cpi17 };
enum class Align { Left, Right };

// Text written at a row and a column of the 17-cpi grid. A right-aligned run ends at its
// column. `sequence` orders overlapping runs: the later write wins.
struct Run {
  int row = 1;
  int column = 1;
  Align align = Align::Left;
  Pitch pitch = Pitch::Default;
  QString text;
  int sequence = 0;
};

struct Page {
  std::vector<Run> runs;  // in call order
};

// A print job: its pages and the settings it was opened with.
struct Job {
  QString title;
  int linesPerInch = 6;
  int lines = 66;     // form length in lines
  int columns = 140;  // width in columns of the 17-cpi grid
  Pitch defaultPitch = Pitch::Cpi17;
  std::vector<Page> pages;

  // The pitch a run prints in: its own, or the job's default.
  Pitch pitchOf(const Run& run) const {
    return run.pitch == Pitch::Default ? defaultPitch : run.pitch;
  }
  bool hasText() const {
    for (const Page& p : pages)
      if (!p.runs.empty()) return true;
    return false;
  }
};

}  // namespace textprint
