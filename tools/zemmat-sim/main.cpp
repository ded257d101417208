// zemmat-sim: plays games headless, for replays, bug reports, analysis and speed.
#include <fstream>
#include <iostream>

#include "sim.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = zm::sim::ParseOptions({argv + 1, argv + argc}, error);
  if (!options) {
    std::cerr << "zemmat-sim: " << error << "\n"
              << "usage: zemmat-sim [--games N] [--seed S] [--human auto|monkey|script]\n"
                 "                  [--keys \"K K ...\"] [--dice \"ab ab ...\"] [--max-rounds R]\n"
                 "                  [--trace FILE|-] [--png FILE]\n"
                 "       zemmat-sim --signature\n";
    return 2;
  }
  if (options->signature) {
    std::string failure;
    const std::string signatures = zm::sim::Signatures(failure);
    if (signatures.empty()) {
      std::cerr << "zemmat-sim: invariant broken: " << failure << "\n";
      return 1;
    }
    std::cout << signatures << std::flush;
    return 0;
  }
  std::ofstream file;
  std::ostream* trace = nullptr;
  if (options->trace_path == "-") {
    trace = &std::cout;
  } else if (!options->trace_path.empty()) {
    file.open(options->trace_path);
    if (!file) {
      std::cerr << "zemmat-sim: cannot write " << options->trace_path << "\n";
      return 2;
    }
    trace = &file;
  }
  const zm::sim::Summary summary = zm::sim::Run(*options, trace);
  if (trace) trace->flush();
  if (!summary.failure.empty()) {
    std::cerr << "zemmat-sim: invariant broken: " << summary.failure << "\n";
    std::cout << zm::sim::SummaryLine(summary) << std::endl;
    return 1;
  }
  std::cout << zm::sim::SummaryLine(summary) << std::endl;
  if (summary.png_failed) {
    std::cerr << "zemmat-sim: cannot write " << options->png_path << "\n";
    return 2;
  }
  return 0;
}
