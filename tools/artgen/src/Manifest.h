#pragma once
// The asset manifest (tools/artgen/manifest.tsv): one asset a line, tab separated
// `name kind container width height [painted]`; '#' lines are comments. The optional last field
// marks a sheet or image as a soft painted layer the art step may store with lossy colour. It is the contract between the art
// generator (which must draw exactly these, at these sizes) and the asset check test.
#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct ManifestEntry {
    std::string name;       // file or frame name as the game asks for it
    std::string kind;       // sheet, frame, image, particle, font, licence, fnt, video
    std::string container;  // sheet of a frame, texture of a sheet, page of a fnt, else "-"
    int width = 0;          // pixels; 0 = not fixed
    int height = 0;
    bool painted = false;   // sheets and images only
};

class Manifest {
  public:
    // Parses the text; on a malformed line returns nullopt and sets `error` to "line N: why".
    static std::optional<Manifest> parse(const std::string& text, std::string& error);
    static std::optional<Manifest> load(const std::string& path, std::string& error);

    const std::vector<ManifestEntry>& entries() const { return entries_; }
    std::vector<ManifestEntry> ofKind(const std::string& kind) const;
    // Frames of one sheet, in manifest order.
    std::vector<ManifestEntry> framesOf(const std::string& sheet) const;

  private:
    std::vector<ManifestEntry> entries_;
};

}  // namespace artgen
