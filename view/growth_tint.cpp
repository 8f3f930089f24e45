#include "view/growth_tint.h"

#include <cmath>
#include <cstring>

#include "foundation/number_format.h"
#include "saved/scan_diff.h"

namespace {

// The same path text the comparison keyed a folder by: past the root's path,
// or whole for a node outside it (the drives below the computer root).
const char* PathBelowRoot(const FolderNode& node, const FolderNode& root) {
    const char* path = node.path.Text();
    const size_t rootLength = root.path.Length();
    if (std::strncmp(path, root.path.Text(), rootLength) == 0) return path + rootLength;
    return path;
}

class SavedSizeRecorder : public FolderMatchVisitor {
public:
    SavedSizeRecorder(const FolderNode& root, std::unordered_map<std::string, double>* sizes)
        : root(root), sizes(sizes) {}

    void Visit(const FolderNode* before, const FolderNode* after) override {
        if (before && after) sizes->emplace(PathBelowRoot(*after, root), before->Size());
    }

private:
    const FolderNode& root;
    std::unordered_map<std::string, double>* sizes;
};

uint8_t BlendChannel(uint8_t from, uint8_t to, double share) {
    return static_cast<uint8_t>(std::lround(from + (to - from) * share));
}

}  // namespace

Rgb BlendToward(const Rgb& from, const Rgb& to, double share) {
    if (!(share > 0.0)) share = 0.0;  // NaN too
    if (share > 1.0) share = 1.0;
    return {BlendChannel(from.red, to.red, share), BlendChannel(from.green, to.green, share),
            BlendChannel(from.blue, to.blue, share)};
}

void GrowthTint::Compare(const FolderNode& saved, const FolderNode& current,
                         const std::string& savedTime) {
    Clear();
    SavedSizeRecorder recorder(current, &savedSizes);
    MatchFolders(saved, current, &recorder);
    const ScanDiff diff = DiffScans(saved, current, 0);
    grew = diff.grew;
    shrank = diff.shrank;
    since = DateOf(savedTime);
    shown = true;
}

void GrowthTint::Clear() {
    shown = false;
    // Swapped out, so the memory of a large tree is given back.
    std::unordered_map<std::string, double>().swap(savedSizes);
    grew = 0.0;
    shrank = 0.0;
    since.clear();
}

FolderGrowth GrowthTint::GrowthOf(const FolderNode& node, const FolderNode& root) const {
    FolderGrowth growth;
    if (!shown || node.Kind() == NodeKind::File) return growth;
    growth.compared = true;
    const auto saved = savedSizes.find(PathBelowRoot(node, root));
    growth.isNew = saved == savedSizes.end();
    growth.change = node.Size() - (growth.isNew ? 0.0 : saved->second);
    return growth;
}

Rgb GrowthTint::Fill(const FolderNode& node, const FolderNode& root) const {
    const Rgb own = FillColour(PathHash(node.path.Text(), node.path.Length()));
    const FolderGrowth growth = GrowthOf(node, root);
    if (growth.change > 0.0 && grew > 0.0) {
        return BlendToward(own, kGrowthColour, growth.change / grew);
    }
    if (growth.change < 0.0 && shrank > 0.0) {
        return BlendToward(own, kShrinkColour, -growth.change / shrank);
    }
    return own;
}

std::string GrowthTint::ChangeText(const FolderGrowth& growth) const {
    if (!growth.compared) return std::string();
    // The size text has no sign of its own: its units follow the magnitude.
    std::string text = growth.change < 0.0 ? "-" : "+";
    text += SizeText(std::fabs(growth.change));
    text += " since " + since;
    if (growth.isNew) text += " (new)";
    return text;
}

std::string GrowthTint::DateOf(const std::string& time) {
    // The file's own text, so bounded for the status bar.
    constexpr size_t kLongestTime = 64;
    const size_t mark = time.find('T');
    return time.substr(0, mark == 10 ? mark : kLongestTime);
}
