/*
 * Builds the mediant rows and the last played strip, and drives them from the clip selection. A
 * selected chord is traced to its row; the arrangement manager then adds it to the last played
 * chords and fills the row below, while its position goes to the Create state, from which paint
 * draws the marks. The manager is fetched again and tested for null at each use, and the selection
 * itself may be null, in which case the rows are shown but react to no selection.
 */
#include "ui/layout/create/mediants/MediantsComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Rows = State::CreateArrangementManager;
namespace Palette = Style::Palette;

// Strips, toggles and marks step by this: the strip of row 2 starts at 40 + 84 * 2 = 208. The
// dividers follow the same step but are written out, so they have to be changed along with it.
constexpr int rowSpacing = 84;
constexpr int stripX = 346;
constexpr int stripWidth = 647;
constexpr int stripHeight = 60;
constexpr int firstStripY = 40;
constexpr int toggleX = 1000;
constexpr int firstToggleY = 44;
constexpr int toggleSize = 44;
// The place a fifth strip would take: 40 + 84 * 4 = 376.
constexpr int lastPlayedY = 376;
constexpr int cellWidth = 80;

constexpr std::array darkDividers { 107, 191, 275, 359 };
constexpr std::array lightDividers { 108, 192, 276 };

// The mark leaves the bottom of the chord that led to the row below, at its centre.
constexpr int firstMarkX = stripX + cellWidth / 2;
// The first strip ends at 40 + 60 = 100, so a mark starts on its last pixel line and runs to 115,
// across the dividers at 107 and 108.
constexpr int firstMarkY = 99;
constexpr int markHeight = 16;

// Indexed by row without a range check, so there must be an entry for each of the numRows rows.
constexpr std::array bindZones { Bind::Zone::createMediantsTrack1, Bind::Zone::createMediantsTrack2,
                                 Bind::Zone::createMediantsTrack3, Bind::Zone::createMediantsTrack4 };

/** The chord of a note sequence marked as one; null also when the sequence has lost its chord. */
Rows::ChordPtr chordOf(const Core::Sequencer::NoteSequence& notes)
{
    const auto chord = notes.getChord();
    return chord != nullptr ? chord->getChord(true) : nullptr;
}
} // namespace

MediantsComponent::MediantsComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* selection)
    : processor(processorToUse), createObserver(*this, processorToUse.getCreate())
{
    CreateRows::addRowLabel(*this, mainScaleLabel, "Main Scale");
    CreateRows::addRowLabel(*this, lastPlayedLabel, "Last Played Chords");
    makeRows(selection);

    addAndMakeVisible(clearButton);
    CreateRows::addRowLabel(*this, clearLabel, "Clear All");
    clearButton.setTooltip(Tooltips::Create::clearMediants);
    clearLabel.setTooltip(Tooltips::Create::clearMediants);
    clearButton.onClick = [this] { clearAll(); };

    // Comes last, so that a selection cannot reach chordSelected before the rows exist.
    if (selection != nullptr)
        selectionObserver.emplace(*this, *selection);
}

MediantsComponent::~MediantsComponent()
{
    // Ends the observation while the other members are still whole, whatever their order of
    // declaration.
    selectionObserver.reset();
}

// A ChordRow is made for each index even without a manager, then with an empty row, so that getRow
// and resized can index mediantRows freely. The last played strip stays null instead, and its
// users test for that.
void MediantsComponent::makeRows(Utility::ClipSelection* selection)
{
    const auto rows = processor.getCreateArrangementManager();
    const auto mediantStrips = CreateRows::trackStrips(processor, selection, { .scrollbarsOnHover = false });

    for (int index = 0; index < numRows; ++index)
    {
        auto row = rows != nullptr ? rows->getMediantTrack(index) : Rows::Row {};
        auto& made = *mediantRows.emplace_back(std::make_unique<CreateRows::ChordRow<Strip>>(
            processor, std::move(row), bindZones[static_cast<std::size_t>(index)], mediantStrips));
        made.addTo(*this);
    }

    if (rows == nullptr)
        return;

    if (const auto track = CreateRows::masterTrackOf(rows->getMediantTrack(Rows::lastPlayedRow)))
    {
        lastPlayedStrip = CreateRows::trackStrips(processor, selection, { .scrollbarMargin = false })(track);
        addAndMakeVisible(*lastPlayedStrip);
    }
}

void MediantsComponent::setContentOffset(int offset)
{
    // The size of the component does not change here, so JUCE would not call resized by itself.
    // The repaint is for the dividers and marks, which are painted from the same offset.
    contentOffset = offset;
    resized();
    repaint();
}

//======================================================================================================================
void MediantsComponent::onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected)
{
    // Deselecting is ignored, so the filled rows and the marks stay.
    if (selected && clip != nullptr)
        chordSelected(*clip);
}

// Selecting the third chord of row 1 fills row 2 and sets the mark of row 1 to position 2. A chord
// of the last row has no row to fill and sets no mark, but can still join the last played chords.
// A clip that none of the rows holds changes nothing.
void MediantsComponent::chordSelected(const Clip& clip)
{
    const auto rows = processor.getCreateArrangementManager();
    const auto* notes = clip.getNoteSequence();

    if (rows == nullptr || clip.getContentType() != Clip::ContentType::noteSequence || notes == nullptr)
        return;

    std::vector<Rows::Row> shown;

    for (const auto& row : mediantRows)
        shown.push_back(row->getRow());

    const auto index = CreateRows::indexOfRowHolding(shown, clip);

    if (index == Rows::notFound)
        return;

    if (notes->isChord())
    {
        const auto chord = chordOf(*notes);

        if (chord == nullptr)
            return;

        // Only the adding hangs on changeTo; the row below is filled either way.
        if (handled.changeTo(clip))
            rows->addLastPlayedChord(chord);

        if (index < numRows - 1)
        {
            rows->fillMediantRow(index + 1, chord);

            if (const auto track = CreateRows::masterTrackOf(shown[static_cast<std::size_t>(index)]))
            {
                // The mark is a position in order of start, not a uid, because paint multiplies it
                // by the cell width.
                const auto order = track->getClipUidsSortedByStart();
                const auto found = std::ranges::find(order, clip.getUid());

                if (found != order.end())
                    processor.getCreate().setMediantsSelectedRow(index,
                                                                 static_cast<int>(std::distance(order.begin(), found)));
            }
        }
    }

    // Also reached by a note sequence of a row that is not a chord: it scrolls the strip but fills
    // nothing.
    if (lastPlayedStrip != nullptr)
        lastPlayedStrip->scrollToEnd();
}

void MediantsComponent::clearAll()
{
    const auto rows = processor.getCreateArrangementManager();

    if (rows == nullptr)
        return;

    rows->clearMediants();

    // The marks are kept in Create, apart from the rows, and paint draws each one that is not
    // noMark.
    for (int row = 0; row < State::Create::numMarkedMediantRows; ++row)
        processor.getCreate().setMediantsSelectedRow(row, State::Create::noMark);

    repaint();
}

void MediantsComponent::mediantsSelectedRowChanged(int, int)
{
    repaint();
}

//======================================================================================================================
void MediantsComponent::resized()
{
    const auto o = contentOffset;
    mainScaleLabel.setBounds(261, o + 51, 83, 29);
    lastPlayedLabel.setBounds(213, o + 387, 131, 29);

    for (int index = 0; index < numRows; ++index)
        mediantRows[static_cast<std::size_t>(index)]->setBounds(
            { stripX, o + firstStripY + rowSpacing * index, stripWidth, stripHeight },
            { toggleX, o + firstToggleY + rowSpacing * index, toggleSize, toggleSize });

    if (lastPlayedStrip != nullptr)
        lastPlayedStrip->setBounds(stripX, o + lastPlayedY, stripWidth, stripHeight);

    clearButton.setBounds(1014, o + 399, 20, 20);
    clearLabel.setBounds(1028, o + 394, 68, 29);
}

void MediantsComponent::paint(juce::Graphics& g)
{
    CreateRows::paintToolBackground(g, *this);

    CreateRows::paintRowDividers(g, getWidth(), darkDividers, lightDividers, contentOffset);

    g.setColour(Palette::teal75C8CD);
    const auto& create = processor.getCreate();

    // Position 2 in row 1 gives x = 386 + 80 * 2 = 546 and y = 99 + 84 = 183, plus the content
    // offset.
    for (int row = 0; row < State::Create::numMarkedMediantRows; ++row)
        if (const auto mark = create.getMediantsSelectedRow(row); mark != State::Create::noMark)
            g.fillRect(firstMarkX + cellWidth * mark, contentOffset + firstMarkY + rowSpacing * row, 1, markHeight);
}
} // namespace Orvanta::UI::Layout
