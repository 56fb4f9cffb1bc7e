#pragma once
// Runs small python3 programs from tests (plistlib and json are the reference readers and
// writers for our formats). python3 is looked up on PATH at run time.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace rv::test {

inline std::optional<std::string> findPython3() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::stringstream ss(dirs);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/python3";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct PythonResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Writes `program` to workDir/prog.py and runs `python3 prog.py args` with workDir as the current
// folder.
inline PythonResult runPython(const std::string& python, const std::string& workDir, const std::string& program,
                              const std::string& args = "") {
    writeFile(workDir + "/prog.py", program);
    std::string cmd = "cd '" + workDir + "' && '" + python + "' prog.py " + args + " 2>&1";
    PythonResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace rv::test

// Skips the current test when python3 is not installed.
#define RV_REQUIRE_PYTHON(var)                                              \
    auto var##_found = ::rv::test::findPython3();                           \
    if (!var##_found) GTEST_SKIP() << "python3 not found on PATH";          \
    const std::string var = *var##_found
