// Compilations are values: the example, the interface example and random
// programs compiled on several threads at once, in one process, write the
// same files with the same bytes and show the same console text as the same
// compilations run one after another.
#include "driver/run.h"
#include "e2e_support.h"
#include "generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int program_count = 16;
constexpr int thread_count = 4;

// One compilation: a macro source compiled with a map and debugger
// information, or an interface written as separate files; every output goes
// into the folder of the lane.
struct Job {
  std::string stem;
  bool interface = false;
};

// What a lane of compilations left: each job's console text (its folder's
// name written as "LANE") and every file of its folder.
struct LaneResult {
  std::vector<std::string> consoles;
  std::map<std::string, std::string> files;
  std::vector<int> exit_codes;
};

class ParallelCompilations : public omlc_e2e::ScratchDirectory {
 protected:
  void SetUp() override {
    omlc_e2e::ScratchDirectory::SetUp();
    fs::copy_file(fs::path(OMLC_EXAMPLES) / "hello.s", path("hello.s"));
    fs::copy_file(fs::path(OMLC_EXAMPLES) / "editor.ui", path("editor.ui"));
    jobs_.push_back({"hello"});
    jobs_.push_back({"editor", true});
    for (int seed = 1; seed <= program_count; ++seed) {
      const std::string stem = "prog" + std::to_string(seed);
      write_file(stem + ".s", generator::generate_program(static_cast<std::uint64_t>(seed), 40 + 37 * seed).source);
      jobs_.push_back({stem});
    }
  }

  // Compiles every job into the lane's folder, starting at job `first`.
  LaneResult run_lane(const std::string& lane, std::size_t first) {
    const std::string folder = path(lane) + "/";
    fs::create_directory(folder);
    LaneResult result;
    result.consoles.resize(jobs_.size());
    result.exit_codes.resize(jobs_.size());
    for (std::size_t step = 0; step < jobs_.size(); ++step) {
      const std::size_t job = (first + step) % jobs_.size();
      const Job& which = jobs_[job];
      const std::vector<std::string> arguments =
          which.interface ? std::vector<std::string>{"omlc", "-q", "-s" + folder, path(which.stem + ".ui")}
                          : std::vector<std::string>{"omlc", "-q", "-v", "-m" + folder + which.stem + ".map",
                                                     path(which.stem + ".s"), folder};
      std::string console;
      result.exit_codes[job] = driver::run_capturing(arguments, console);
      // The folder as given and as the system writes it (Windows: backslashes).
      for (const std::string& form : {folder, fs::path(folder).make_preferred().string()})
        for (std::size_t at = console.find(form); at != std::string::npos; at = console.find(form, at))
          console.replace(at, form.size(), "LANE/");
      result.consoles[job] = console;
    }
    for (const auto& entry : fs::directory_iterator(folder))
      result.files[entry.path().filename().string()] = read_file(lane + "/" + entry.path().filename().string());
    return result;
  }

  std::vector<Job> jobs_;
};

}  // namespace

TEST_F(ParallelCompilations, ThreadsGiveTheBytesAndTextOfSingleRuns) {
  const LaneResult single = run_lane("single", 0);
  // Each macro wrote its compiled file and its map, and the interface its
  // two separate files.
  EXPECT_EQ(single.exit_codes, std::vector<int>(jobs_.size(), 0));
  EXPECT_EQ(single.files.size(), 2 * (jobs_.size() - 1) + 2);
  EXPECT_EQ(single.files.count("hello.map") + single.files.count("orvui.dat") + single.files.count("orvcfg.dat"), 3u);

  std::vector<LaneResult> lanes(thread_count);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&, t] { lanes[t] = run_lane("thread" + std::to_string(t), static_cast<std::size_t>(t) * 3); });
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < thread_count; ++t) {
    EXPECT_EQ(lanes[t].exit_codes, single.exit_codes) << "thread " << t;
    EXPECT_EQ(lanes[t].consoles, single.consoles) << "thread " << t;
    ASSERT_EQ(lanes[t].files.size(), single.files.size()) << "thread " << t;
    for (const auto& [name, bytes] : single.files)
      EXPECT_TRUE(lanes[t].files.count(name) && lanes[t].files.at(name) == bytes) << "thread " << t << ": " << name;
  }
}
