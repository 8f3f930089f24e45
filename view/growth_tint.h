#pragma once
// The map compared with a saved scan: each folder's fill blended toward red
// by its share of the growth since then, toward blue by its share of the
// shrinking, and a folder the saved scan did not have outlined. Folders are
// matched by their names below the root, as the diff matches them; the
// figures are taken from the tree as it stands, so a folder changed since the
// comparison shows its change.

#include <cstddef>
#include <string>
#include <unordered_map>

#include "model/folder_node.h"
#include "view/map_colours.h"

constexpr Rgb kGrowthColour = {255, 0, 0};
// Lighter than pure blue, so that the dark label text still reads on a
// folder that lost the most.
constexpr Rgb kShrinkColour = {70, 110, 255};
// Light on every fill, which has no channel below 127.
constexpr Rgb kNewFolderOutline = {255, 255, 255};

// From one colour toward another: share 0 keeps from, 1 gives to; each
// channel rounded, the share held within 0 to 1.
Rgb BlendToward(const Rgb& from, const Rgb& to, double share);

struct FolderGrowth {
    bool compared = false;  // a comparison is shown and the node is a folder
    bool isNew = false;     // the saved scan has no folder of its names
    double change = 0.0;    // bytes since the saved scan; a new folder's whole size
};

class GrowthTint {
public:
    // Matches the current tree against the saved one; savedTime is the saved
    // scan's time as its file gives it. Both trees are held by the caller;
    // neither is kept.
    void Compare(const FolderNode& saved, const FolderNode& current, const std::string& savedTime);
    void Clear();
    bool IsShown() const { return shown; }

    // root is the current tree's root, node a node of it.
    FolderGrowth GrowthOf(const FolderNode& node, const FolderNode& root) const;
    // The node's fill: its path's colour, tinted by its growth.
    Rgb Fill(const FolderNode& node, const FolderNode& root) const;
    // "+12 mb since 2026-06-11" (size in the program's size text, the saved
    // scan's date), with " (new)" for a new folder; empty when not compared.
    std::string ChangeText(const FolderGrowth& growth) const;

    // The date part of a saved scan's time ("2026-06-11" of
    // "2026-06-11T08:00:00Z"); a time of another form is kept whole.
    static std::string DateOf(const std::string& time);

private:
    bool shown = false;
    // The saved subtree sizes of the current tree's matched folders, by path
    // below the root.
    std::unordered_map<std::string, double> savedSizes;
    // The diff's bytes added and taken: no folder's change exceeds them.
    double grew = 0.0;
    double shrank = 0.0;
    std::string since;
};
