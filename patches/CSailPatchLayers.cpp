// A patch's plies as the patch editor manages them: copies, removal, and sizes
// scaled together by group or typed for one ply.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

// The plies are copied one by one, because a patch deletes its own, while the sail pointer is
// shared with the source. CObject is built by default because it offers no usable copy
// constructor.
CSailPatch::CSailPatch(const CSailPatch& other)
    : CObject(), m_sail(other.m_sail), m_location(other.m_location), m_reefNum(other.m_reefNum),
      m_limit(other.m_limit), m_stackSeamWidth(other.m_stackSeamWidth), m_stackClothWidth(other.m_stackClothWidth),
      m_stackAlignment(other.m_stackAlignment), m_stackAlignmentAngle(other.m_stackAlignmentAngle),
      m_stackAlignmentEnabled(other.m_stackAlignmentEnabled),
      m_stackAlignmentAngleToEdge(other.m_stackAlignmentAngleToEdge)
{
    // Active, set-by-layer and the selection belong to the editor's view of the
    // source, not to the copy: they keep their defaults.
    m_layers.reserve(other.m_layers.size());
    for (CPatchLayer* layer : other.m_layers)
        m_layers.push_back(new CPatchLayer(*layer));
    SetParentData(m_sail);
}

// The copy goes in at i itself, ahead of its source, which moves to i + 1 with everything after
// it. An index that has no ply changes nothing.
void CSailPatch::CopyLayer(int i)
{
    CPatchLayer* layer = GetLayer(i);
    if (layer == nullptr)
        return;
    m_layers.insert(m_layers.begin() + i, new CPatchLayer(*layer));
}

void CSailPatch::DeleteLayer(int i)
{
    CPatchLayer* layer = GetLayer(i);
    if (layer == nullptr)
        return;
    // The pointer leaves the list before the ply is deleted, so the list never holds a freed ply.
    // Should the same pointer stand in it twice, both entries go.
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
    delete layer;
}

void CSailPatch::ScaleSize(EditSize size, double f, const LayerChoice& choice)
{
    // Written as a negated comparison so that a factor that is not a number is refused along with
    // zero and negative ones.
    if (!(f > 0.0))
        return;
    for (CPatchLayer* layer : m_layers) {
        if (!choice.Takes(layer))
            continue;
        switch (size) {
        case EditSize::Length: layer->SetLength(layer->GetLength() * f); break;
        case EditSize::Width: layer->SetWidth(layer->GetWidth() * f); break;
        case EditSize::ReefBase: layer->SetReefBaseWidth(layer->GetReefBaseWidth() * f); break;
        }
    }
}

void CSailPatch::ScaleEvery(double f, const LayerChoice& choice)
{
    for (CPatchLayer* layer : m_layers)
        if (choice.Takes(layer))
            layer->ScaleAll(f);
}

void CSailPatch::ScaleAll(double f, int group) { ScaleEvery(f, LayerChoice::Group(group)); }

// The last argument's type picks the overload: a number names a group, a pointer the one ply to
// leave alone. A null pointer leaves none out, so the whole patch is scaled.
void CSailPatch::ScaleAll(double f, const CPatchLayer* skip) { ScaleEvery(f, LayerChoice::AllBut(skip)); }

void CSailPatch::ScaleWidthAll(double f, int group) { ScaleSize(EditSize::Width, f, LayerChoice::Group(group)); }

void CSailPatch::ScaleLengthAll(double f, int group) { ScaleSize(EditSize::Length, f, LayerChoice::Group(group)); }

void CSailPatch::ScaleReefBaseAll(double f, int group) { ScaleSize(EditSize::ReefBase, f, LayerChoice::Group(group)); }

void CSailPatch::ScaleWidthAll(double f, const CPatchLayer* skip)
{
    ScaleSize(EditSize::Width, f, LayerChoice::AllBut(skip));
}

void CSailPatch::ScaleLengthAll(double f, const CPatchLayer* skip)
{
    ScaleSize(EditSize::Length, f, LayerChoice::AllBut(skip));
}

void CSailPatch::ScaleReefBaseAll(double f, const CPatchLayer* skip)
{
    ScaleSize(EditSize::ReefBase, f, LayerChoice::AllBut(skip));
}

// Scales one direction across plies of both orientations in a group. With upsideDown false and f
// at 1.1, upright plies grow by a tenth in width and upside-down ones by a tenth in length; with
// it true the two swap.
void CSailPatch::ScaleWidthAll(double f, int group, bool upsideDown)
{
    if (!(f > 0.0))
        return;
    for (CPatchLayer* layer : m_layers) {
        if (layer->GetLayerGroup() != group)
            continue;
        // An upside-down reef ply runs its width where the others run their length.
        if (layer->GetReefUpsideDown() == upsideDown)
            layer->SetWidth(layer->GetWidth() * f);
        else
            layer->SetLength(layer->GetLength() * f);
    }
}

// The mirror of ScaleWidthAll above. The orientation test must stay the same in both, or a ply
// could have one size scaled twice and the other not at all.
void CSailPatch::ScaleLengthAll(double f, int group, bool upsideDown)
{
    if (!(f > 0.0))
        return;
    for (CPatchLayer* layer : m_layers) {
        if (layer->GetLayerGroup() != group)
            continue;
        if (layer->GetReefUpsideDown() == upsideDown)
            layer->SetLength(layer->GetLength() * f);
        else
            layer->SetWidth(layer->GetWidth() * f);
    }
}

void CSailPatch::ScaleLengthsFixedAspectRatio()
{
    for (CPatchLayer* layer : m_layers)
        layer->ScaleLengthsFixedAspectRatio();
}

// A typed size acts in one of four ways. With scaleAll and editAll both set, the ratio of new to
// old scales every size of the whole group; with scaleAll alone, every size of this ply; with
// editAll alone, this one size across the group. With neither, the value is simply stored. Typing
// 25 over 20 gives a ratio of 1.25.
void CSailPatch::SetSizeEditUI(EditSize size, float value, bool absolute, CPatchLayer* layer)
{
    if (layer == nullptr)
        return;
    double current = 0.0;
    switch (size) {
    case EditSize::Length: current = absolute ? layer->GetLengthAbs() : layer->GetLength(); break;
    case EditSize::Width: current = absolute ? layer->GetWidthAbs() : layer->GetWidth(); break;
    case EditSize::ReefBase:
        // The base is held as a percentage of the foot, so its distance needs a sail. Without one
        // it stays 0 and the ratio is not finite, which stops the scaling branches.
        current = !absolute ? layer->GetReefBaseWidth()
                  : m_sail != nullptr ? layer->GetReefBaseWidth() * m_sail->GetFootLength() / 100.0
                                      : 0.0;
        break;
    }
    // The editor's ratio has always been single precision.
    const float ratio = value / static_cast<float>(current);
    const GlobalSettings::patch_edit_options options = GetGlobalSettings()->GetPatchEditOptions();
    const int group = layer->GetLayerGroup();
    if (options.scaleAll || options.editAll) {
        // A ply of no size gives no ratio: scaling by it would make every size of the
        // group infinite.
        if (!std::isfinite(ratio))
            return;
        if (options.scaleAll) {
            if (options.editAll)
                ScaleAll(ratio, group);
            else
                layer->ScaleAll(ratio);
            return;
        }
        // A typed 0 makes a ratio of 0, which ScaleSize refuses, so the group keeps its sizes.
        ScaleSize(size, ratio, LayerChoice::Group(group));
        return;
    }
    // The ratio plays no part here, so this is the path by which a ply of no size can be given
    // one.
    switch (size) {
    case EditSize::Length:
        if (absolute)
            layer->SetLengthAbs(value);
        else
            layer->SetLength(value);
        break;
    case EditSize::Width:
        if (absolute)
            layer->SetWidthAbs(value);
        else
            layer->SetWidth(value);
        break;
    case EditSize::ReefBase:
        if (absolute)
            layer->SetReefBaseWidthAbs(value);
        else
            layer->SetReefBaseWidth(value);
        break;
    }
}

void CSailPatch::SetLengthEditUI(float value, bool absolute, CPatchLayer* layer)
{
    SetSizeEditUI(EditSize::Length, value, absolute, layer);
}

void CSailPatch::SetWidthEditUI(float value, bool absolute, CPatchLayer* layer)
{
    SetSizeEditUI(EditSize::Width, value, absolute, layer);
}

void CSailPatch::SetReefBaseEditUI(float value, bool absolute, CPatchLayer* layer)
{
    SetSizeEditUI(EditSize::ReefBase, value, absolute, layer);
}

// A choice by group ignores skip, and a choice by skip ignores the group.
bool CSailPatch::LayerChoice::Takes(const CPatchLayer* layer) const
{
    return byGroup ? layer->GetLayerGroup() == group : layer != skip;
}
