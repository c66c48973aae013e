// Start-up of the editor against a bare Qt window of the same size: each iteration starts the
// probe as a new process and measures from just before the spawn to the window's first paint,
// and the process's peak resident set. The probes run as copies in a temporary folder, which is
// the editor's program folder: the first run creates System.ini and customer.cus there, the
// later ones load them, as every start after the first does. QT_QPA_PLATFORM defaults to
// offscreen; set DISPLAY and QT_QPA_PLATFORM=xcb to measure on an X server.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct ProbeRun {
    double seconds;
    long peakRssKiB;
};

// Starts the probe, reads the time of its first paint and waits for it to end.
ProbeRun RunProbe(const std::string& executable) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};

    const long long start = MonotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + executable);
    }
    std::string output;
    char buffer[64];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty()) {
        throw std::runtime_error(executable + " did not report its first paint");
    }
    return {static_cast<double>(std::stoll(output) - start) / 1e9, usage.ru_maxrss};
}

class ProbeFolder {
  public:
    ProbeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        for (const char* probe : {TAVRIX_EDITOR_PROBE, TAVRIX_BARE_PROBE}) {
            std::filesystem::copy_file(probe, path_ / std::filesystem::path(probe).filename());
        }
    }
    ~ProbeFolder() { std::filesystem::remove_all(path_); }
    std::string Executable(const char* original) const {
        return (path_ / std::filesystem::path(original).filename()).string();
    }

  private:
    std::filesystem::path path_;
};

const ProbeFolder& Probes() {
    static const ProbeFolder folder;
    return folder;
}

void MeasureStartup(benchmark::State& state, const char* probe) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string executable = Probes().Executable(probe);
    RunProbe(executable);  // first start: creates the program folder's files, not measured
    long peakSum = 0;
    long peakMax = 0;
    for (auto _ : state) {
        const ProbeRun run = RunProbe(executable);
        state.SetIterationTime(run.seconds);
        peakSum += run.peakRssKiB;
        peakMax = std::max(peakMax, run.peakRssKiB);
    }
    state.counters["peak_rss_KiB"] =
        benchmark::Counter(static_cast<double>(peakSum) / static_cast<double>(state.iterations()));
    state.counters["peak_rss_max_KiB"] = benchmark::Counter(static_cast<double>(peakMax));
}

void BM_BareWindowStartup(benchmark::State& state) {
    MeasureStartup(state, TAVRIX_BARE_PROBE);
}
void BM_EditorStartup(benchmark::State& state) {
    MeasureStartup(state, TAVRIX_EDITOR_PROBE);
}

BENCHMARK(BM_BareWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EditorStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
