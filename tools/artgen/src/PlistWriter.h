#pragma once
// A minimal XML property-list tree and writer for the files artgen emits (sheets, particles).
// Output is stable: dictionary keys are written sorted, reals in the shortest form that reads back
// to the same double, one element a line with TAB indents, as Python's plistlib writes them.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace artgen {

class PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

class PlistValue {
  public:
    PlistValue() : v_(std::string()) {}
    PlistValue(const char* s) : v_(std::string(s)) {}
    PlistValue(std::string s) : v_(std::move(s)) {}
    PlistValue(int i) : v_(static_cast<long long>(i)) {}
    PlistValue(long long i) : v_(i) {}
    PlistValue(double d) : v_(d) {}
    PlistValue(bool b) : v_(b) {}
    PlistValue(PlistDict d) : v_(std::make_shared<PlistDict>(std::move(d))) {}
    PlistValue(PlistArray a) : v_(std::make_shared<PlistArray>(std::move(a))) {}

    void write(std::string& out, int depth) const;

  private:
    std::variant<std::string, long long, double, bool, std::shared_ptr<PlistDict>,
                 std::shared_ptr<PlistArray>>
        v_;
};

// The whole document: header, DOCTYPE, <plist version="1.0"> around `root`.
std::string writePlist(const PlistValue& root);
// XML text escaping of &, < and >.
std::string escapeXml(const std::string& s);
// Shortest decimal text that strtod reads back as exactly `d` ("0.5", "12", "-3.25e-05").
std::string shortestReal(double d);

}  // namespace artgen
