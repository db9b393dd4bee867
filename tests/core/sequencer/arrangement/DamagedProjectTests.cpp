#include "RandomEditor.h"
#include "core/sequencer/base/PropertyArchive.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
/** Some of everything that a project saves. */
SerializedData makeSavedProject()
{
    TestDocument document;
    document.addChords({ cMajor, gMajor });
    auto& track = document.addTrack();
    auto& follower = document.sequence(document.addFollower(track, 0.0, 2 * bar));
    follower.createAndAttachTransform(TransformType::arpeggio, {});
    document.sequence(document.addFollower(track, bar, bar)).createAndAttachTransform(TransformType::strumming, {});
    document.addPhrase(track, 2 * bar, bar, { { 0.0, 60, beat } });
    document.arrangement().setBoundScene(document.arrangement().createSceneNamed(0.0, bar, {}, {}), {});

    RandomEditor editor(document, 1);

    for (int i = 0; i < 10; ++i)
        editor.edit();

    return document.project.serialize();
}

/** Values of the same type that no sound project holds. */
template <typename T>
std::vector<SerializedValue> extremesOf(const T& value)
{
    using Limits = std::numeric_limits<T>;

    if constexpr (std::is_same_v<T, bool>)
        return { !value };
    else if constexpr (std::is_floating_point_v<T>)
        return { T(-1), T(0), Limits::max(), Limits::lowest(), Limits::infinity(), Limits::quiet_NaN() };
    else if constexpr (std::is_integral_v<T>)
        return { T(0), T(1), T(2), T(-1), Limits::max(), Limits::lowest() };
    else if constexpr (std::is_same_v<T, std::string>)
        return { "", "\xff\xfe", "masterTransform" };
    else if constexpr (std::is_same_v<T, std::vector<SerializedData>>)
        return { T {}, T(2, value.empty() ? SerializedData {} : value.front()) };
    else if constexpr (std::is_same_v<T, std::vector<std::uint32_t>>)
        return { T { 0, 1, 1, 2, 3, 8, 9, 15, 16, 9999 } };
    else
        return { T {} };
}

/** Removes about one entry in every so many, or gives it another type or an extreme value. */
SerializedData damage(const SerializedData& saved, RandomEditor& dice, std::size_t oneIn)
{
    return PropertyArchive::transform(
        saved,
        [&](SerializedData& map)
        {
            std::erase_if(map.getEntries(), [&](const auto&) { return dice.below(3 * oneIn) == 0; });

            for (auto& [key, value] : map.getEntries())
            {
                if (dice.below(oneIn) != 0)
                    continue;

                auto candidates = std::visit([](const auto& held) { return extremesOf(held); },
                                             static_cast<SerializedVariant&>(value));
                candidates.push_back(value.index() == 1 ? SerializedValue("text") : SerializedValue(true));
                value = candidates[static_cast<std::size_t>(dice.below(candidates.size()))];
            }
        });
}

void expectConsistent(const Project& project)
{
    for (const auto& [uid, arrangement] : project.getArrangements())
    {
        for (const auto& track : arrangement->getTracks())
        {
            EXPECT_EQ(arrangement->getTrack(track->getUid()), track);

            for (const auto& placed : track->getPlacedClips())
            {
                EXPECT_NE(arrangement->getClip(placed.clipUid), nullptr);
                EXPECT_TRUE(std::isfinite(placed.start) && std::isfinite(placed.length)
                            && std::isfinite(placed.contentOffset));
            }
        }
    }
}
} // namespace

TEST(DamagedProject, LoadsPlaysAndSavesWhateverIsMissingMistypedOrExtreme)
{
    const auto saved = makeSavedProject();

    for (std::uint32_t seed = 1; seed <= 500 && !HasFailure(); ++seed)
    {
        SCOPED_TRACE(seed);
        TestDocument document;
        RandomEditor dice(document, seed);

        document.restore(damage(saved, dice, seed % 2 == 0 ? 10 : 60));
        expectConsistent(document.project);
        document.renderAll();

        // What survived is a project that can be worked on.
        if (!document.project.getArrangements().empty())
        {
            for (int i = 0; i < 5; ++i)
                dice.edit();

            while (document.undoManager.undo())
                expectConsistent(document.project);
        }

        document.restore(document.project.serialize());
        expectConsistent(document.project);
    }
}

TEST(DamagedProject, KeepsTheRestWhenOneObjectIsUnreadable)
{
    TestDocument original;
    original.addChords({ cMajor, gMajor });
    auto saved = original.project.serialize();

    auto transforms = saved.getChildren("transforms");
    transforms.insert(transforms.begin(), { { { "transformType", "noSuchTransform" }, { "uid", Uid { 900 } } },
                                            { { "transformType", "masterTransform" } } });
    saved.set("transforms", transforms);

    auto arrangements = saved.getChildren("arrangements");
    auto tracks = arrangements.front().getChildren("tracks");
    tracks.emplace_back();
    arrangements.front().set("tracks", tracks);
    arrangements.emplace_back();
    saved.set("arrangements", arrangements);

    TestDocument restored;
    restored.restore(saved);

    EXPECT_EQ(restored.renderAll(), original.renderAll());
    EXPECT_LT(restored.project.reserveTransformUid(), 900u);
}
} // namespace Orvanta::Testing
