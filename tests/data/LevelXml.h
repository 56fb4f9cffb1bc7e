/*
 * Composes level data text from plain strings: LevelXml::str() renders one level, and rvData()
 * wraps groups of such strings in the root element with its economy attributes. Nothing is
 * validated here, so a test can put any text, even a wrong one, into a value.
 */
#pragma once
// Builds small level data files for the tests: one good level by default, every part of it
// replaceable so a test can break exactly one limit.
#include <string>
#include <vector>

struct LevelXml {
    std::string placed = "1", interactive = "4", doubletaps = "1", path = "3", perfecttreasures = "2";
    std::string piece1 = "2", piece2 = "3", piece3 = "0";
    std::vector<std::string> rows = {"0,1,1,1,1,1,0", "0,1,0,0,0,1,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0",
                                     "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    std::vector<std::string> pts = {"0,1,0,0,0,0,0", "0,0,0,0,0,1,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0",
                                    "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0", "0,0,0,0,0,0,0"};
    // Names listed here are dropped from the tag entirely, which is a different case from an
    // attribute with an empty value.
    std::vector<std::string> omitAttributes;

    std::string str() const {
        std::string s = "<LEVEL";
        auto attr = [&](const char* name, const std::string& v) {
            for (const auto& o : omitAttributes)
                if (o == name) return;
            s += std::string(" ") + name + "=\"" + v + "\"";
        };
        attr("placed", placed);
        attr("interactive", interactive);
        attr("doubletaps", doubletaps);
        attr("path", path);
        attr("perfecttreasures", perfecttreasures);
        attr("piece1", piece1);
        attr("piece2", piece2);
        attr("piece3", piece3);
        s += ">\n";
        for (const auto& r : rows) s += "<ROW>" + r + "</ROW>\n";
        for (const auto& p : pts) s += "<PT>" + p + "</PT>\n";
        return s + "</LEVEL>\n";
    }
};

// The level count is a string of its own, so a test can state one that disagrees with the groups
// passed.
inline std::string rvData(const std::vector<std::vector<std::string>>& groups, std::string levels = "",
                          std::string costs = "0,10,20,30,40,50,60,70,80,90", std::string treasure = "1,3,5",
                          std::string curve = "") {
    if (levels.empty()) levels = std::to_string(groups.size());
    if (curve.empty())
        for (size_t i = 1; i < groups.size(); ++i) curve += (i > 1 ? "," : "") + std::to_string(i * 2);
    std::string s = "<?xml version=\"1.0\"?>\n<RV_DATA DifficultyLevels=\"" + levels + "\" IdolCosts=\"" + costs +
                    "\" TreasureValue=\"" + treasure + "\" DiffCurve=\"" + curve + "\">\n";
    for (const auto& g : groups) {
        s += "<DifficultyGroup>\n";
        for (const auto& l : g) s += l;
        s += "</DifficultyGroup>\n";
    }
    return s + "</RV_DATA>\n";
}
