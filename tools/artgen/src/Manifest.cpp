/*
 * Reads the tab-separated asset list into entries and answers lookups on them. load() hands the
 * file's whole text to parse(), which checks each line by itself and then, once every entry is
 * known, that each frame's sheet exists. The first problem ends parsing with an error and no
 * manifest, so a caller never gets a partial one. Lookups scan the entries and return copies in
 * file order.
 */
#include "Manifest.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// Keeps empty fields, so "a\t\tb" gives three and a trailing tab adds an empty last one; the field
// count checked in parse() depends on this. For the last field `tab` is npos, and substr cuts the
// oversized length at the end of the line.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

// The number must fill the whole field and lie in 0 to 16384: "64" passes, while "64px", "+64", "
// 64" and an empty field fail.
bool toSize(const std::string& s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && out >= 0 && out <= 16384;
}

}  // namespace

std::optional<Manifest> Manifest::parse(const std::string& text, std::string& error) {
    static const std::set<std::string> kinds = {"sheet", "frame",   "image", "particle",
                                                "font",  "licence", "fnt",   "video"};
    Manifest m;
    std::set<std::pair<std::string, std::string>> seen;  // (kind family, name)
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped blank and comment lines count too, so the number in an error matches the one an
        // editor shows.
        ++number;
        // load() reads in binary mode, so a CRLF file leaves a '\r' that would otherwise stick to
        // the last field and spoil its size or 'painted'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fields = splitTabs(line);
        ManifestEntry e;
        if (fields.size() < 5 || fields.size() > 6 || fields[0].empty()) {
            error = "line " + std::to_string(number) + ": expected 5 tab-separated fields (and 'painted')";
            return std::nullopt;
        }
        e.name = fields[0];
        e.kind = fields[1];
        e.container = fields[2];
        if (!kinds.count(e.kind)) {
            error = "line " + std::to_string(number) + ": unknown kind '" + e.kind + "'";
            return std::nullopt;
        }
        if (!toSize(fields[3], e.width) || !toSize(fields[4], e.height)) {
            error = "line " + std::to_string(number) + ": bad size";
            return std::nullopt;
        }
        if (fields.size() == 6) {
            if (fields[5] != "painted" || (e.kind != "sheet" && e.kind != "image")) {
                error = "line " + std::to_string(number) + ": only a sheet or an image may be 'painted', not '" +
                        fields[5] + "'";
                return std::nullopt;
            }
            e.painted = true;
        }
        // A frame and a file may share a name (a button image that is both); two frames may not.
        const std::string family = e.kind == "frame" ? "frame" : "file";
        if (!seen.insert({family, e.name}).second) {
            error = "line " + std::to_string(number) + ": duplicate " + family + " '" + e.name + "'";
            return std::nullopt;
        }
        m.entries_.push_back(std::move(e));
    }
    // A second pass, so a frame may be listed before its sheet. A frame's container leaves out the
    // extension: "ui" needs a sheet entry named "ui.plist".
    for (const auto& e : m.entries_) {
        if (e.kind != "frame") continue;
        bool sheetKnown = false;
        for (const auto& s : m.entries_) sheetKnown |= s.kind == "sheet" && s.name == e.container + ".plist";
        if (!sheetKnown) {
            error = "frame '" + e.name + "' names unknown sheet '" + e.container + "'";
            return std::nullopt;
        }
    }
    return m;
}

std::optional<Manifest> Manifest::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), error);
}

std::vector<ManifestEntry> Manifest::ofKind(const std::string& kind) const {
    std::vector<ManifestEntry> out;
    for (const auto& e : entries_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// `sheet` is matched against the frames' container, so it is given without ".plist"; an unknown
// sheet gives an empty list.
std::vector<ManifestEntry> Manifest::framesOf(const std::string& sheet) const {
    std::vector<ManifestEntry> out;
    for (const auto& e : entries_)
        if (e.kind == "frame" && e.container == sheet) out.push_back(e);
    return out;
}

}  // namespace artgen
