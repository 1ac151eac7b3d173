// How costly the picture is, judged by measured frame times rather than by the renderer's name
// (a browser does not tell whether WebGL is drawn in software). The windowed loop gives it the
// real time of every frame; after the first frames (the splash, the first scene's load) it takes
// a sample and gives its verdict once: the median of the sample against a budget. Choices that
// trade picture for speed (multisampling; later the internal resolution) read the verdict.
#pragma once

#include <vector>

namespace dash {

class FrameCost {
 public:
  enum class Verdict { Undecided, WithinBudget, OverBudget };

  struct Settings {
    int skipFrames = 8;                // frames left out at the start (the first scene's load)
    int sampleFrames = 12;             // frames whose median is judged
    double budgetSeconds = 1.0 / 40;   // a median above this is over budget
  };

  FrameCost() : FrameCost(Settings{}) {}
  explicit FrameCost(Settings settings);

  // Records the real seconds one frame took. Returns the verdict, which stays Undecided until the
  // sample is complete and then never changes (Restart starts a new sample).
  Verdict Add(double seconds);
  Verdict Current() const { return verdict; }
  // The sample's median in seconds (0 while undecided).
  double MedianSeconds() const { return median; }
  // Judges anew, from the next frame on (after a change that makes frames cheaper or dearer).
  void Restart();

 private:
  Settings settings;
  std::vector<double> sample;  // reserved: adding a frame does not allocate
  int seen = 0;
  double median = 0;
  Verdict verdict = Verdict::Undecided;
};

}  // namespace dash
