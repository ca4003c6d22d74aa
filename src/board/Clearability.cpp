// SPDX-License-Identifier: MIT
#include "board/Clearability.hpp"

#include <exception>
#include <map>
#include <numeric>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "board/LevelTileBaker.hpp"

namespace Data::Level {
namespace {

// The seed of the check's bakes: the same layout always gets the same verdict.
constexpr uint32_t CheckSeed = 1;

// Groups of faces that pair with each other, directly or through other faces: a pair always
// takes two tiles of one group.
class FaceGroups {
public:
    // A union-find over the catalogue: each face starts as its own root, and each accepted pair
    // joins two groups. If 0 accepts 1 and 1 accepts 2, all three end under one root, even when 0
    // and 2 do not accept each other.
    FaceGroups() {
        const auto& cards = Core::CardsDatabase::CardDescriptions();
        _parent.resize(cards.size());
        std::iota(_parent.begin(), _parent.end(), 0);
        for (const auto& card : cards) {
            for (const int32_t other : card.EqualCards) {
                // The catalogue may list accepted Ids that it does not hold, since loading logs
                // them without removing them; using one as an index would read past `_parent`.
                if (Known(card.Id) && Known(other)) {
                    _parent[Root(card.Id)] = Root(other);
                }
            }
        }
    }

    bool Known(int32_t face) const {
        return face >= 0 && static_cast<size_t>(face) < _parent.size();
    }

    // Follows parents until a face is its own parent. Each step also points the visited face at
    // its grandparent, which shortens later walks, so the method is not const. The face must be
    // Known().
    size_t Root(int32_t face) {
        auto at = static_cast<size_t>(face);
        while (_parent[at] != at) {
            _parent[at] = _parent[_parent[at]];
            at = _parent[at];
        }
        return at;
    }

private:
    // Indexed by face Id; a root holds its own index.
    std::vector<size_t> _parent;
};

// Names at most six faces to keep the message short: 0 to 7 gives "0, 1, 2, 3, 4, 5 and 2 more".
std::string FaceList(const std::vector<int32_t>& faces) {
    std::string text;
    for (size_t i = 0; i < faces.size() && i < 6; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(faces[i]);
    }
    if (faces.size() > 6) {
        text += " and " + std::to_string(faces.size() - 6) + " more";
    }
    return text;
}

}  // namespace

// Runs the cheap tests first: tile count, then parity per group, and the bake only when both pass.
// An empty result can therefore also mean that a face was unknown and the check stopped early.
std::vector<std::string> CheckClearable(const LevelLayout& layout, const std::string& name) {
    const std::string prefix = (name.empty() ? "" : name + ": ") + "cannot be cleared: ";

    // The faces the tiles show: the dealt counts, or a daily layout's own tiles.
    std::map<int32_t, int32_t> counts;
    int64_t tiles = 0;
    if (layout.Daily()) {
        for (int32_t l = 0; l < layout.LayersNumber(); ++l) {
            for (const TileDescription& tile : layout[l].BakedTiles()) {
                ++counts[tile.CardDescriptionId];
                ++tiles;
            }
        }
    } else {
        for (const AllowedCard& card : layout.AllowedCards()) {
            if (card.Count > 0) {
                counts[card.CardDescriptionId] += card.Count;
                tiles += card.Count;
            }
        }
    }
    if (tiles == 0) {
        return {prefix + "it has no tiles"};
    }

    FaceGroups groups;
    std::map<size_t, std::pair<int64_t, std::vector<int32_t>>> byGroup;
    for (const auto& [face, count] : counts) {
        if (!groups.Known(face)) {
            return {};  // the layout's own validation names unknown faces
        }
        auto& group = byGroup[groups.Root(face)];
        group.first += count;
        group.second.push_back(face);
    }
    std::vector<std::string> problems;
    for (const auto& [root, group] : byGroup) {
        // Parity is judged per group, not per face: if faces 3 and 4 pair with each other and show
        // 3 and 5 tiles, the group has 8 and passes, although both counts are odd.
        if (group.first % 2 != 0) {
            const bool one = group.second.size() == 1;
            problems.push_back(prefix + (one ? "face " : "faces ") + FaceList(group.second) +
                               (one ? ", which pairs only with itself, shows "
                                    : ", which pair only among themselves, show ") +
                               std::to_string(group.first) +
                               (group.first == 1 ? " tile" : " tiles") +
                               ", an odd number: one of them can never be paired");
        }
    }
    // An odd group already settles the verdict, so the bake is skipped.
    if (!problems.empty()) {
        return problems;
    }

    // The geometry: what the baker cannot clear in all its attempts, no deal clears.
    LevelLayout copy = layout;
    // The caller's layout stays untouched. The copy of a daily layout becomes an ordinary one
    // whose allowed list holds exactly the faces counted above, so the bake deals with the same
    // faces the player sees.
    if (copy.Daily()) {
        copy.SetDaily(false);
        copy._allowedCards.clear();
        for (const auto& [face, count] : counts) {
            copy._allowedCards.push_back({face, count});
        }
    }
    // Saved before seeding, since InitWithSeed() overwrites the shared stream.
    const Core::CustomRandom::State saved = Core::CustomRandom::Save();
    Core::CustomRandom::InitWithSeed(CheckSeed);
    Core::LevelTileBaker::Result result;
    try {
        result = Core::LevelTileBaker::BakeLayout(copy);
    } catch (const std::exception& error) {
        // This early return needs its own restore; without it later draws would carry on from the
        // check's fixed seed.
        Core::CustomRandom::Restore(saved);
        return {prefix + "the baker failed: " + error.what()};
    }
    Core::CustomRandom::Restore(saved);
    if (!result.solved) {
        problems.push_back(prefix +
                           "its tiles are stacked so that no deal can be played to the end (" +
                           std::to_string(result.attempts) + " bakes all got stuck)");
    }
    return problems;
}

}  // namespace Data::Level
