// Spar panels: defaults, edits and the stored form of every schema.
#include "rig/beam/MastPanel.h"

#include "platform/Archive.h"

// Gives a spar panel its defaults, copies it whole, applies another panel to it as an edit, and
// stores and reloads it. Both edit methods walk the one member list in EditPanel and differ only
// in what they do with a pair of deltas, while CopyFromRef keeps a longer list that adds the two
// sections and the results. These lists are kept by hand, so a new member has to be entered in
// each one it belongs to. The schema number here is what the reading branch of Serialize tests, so
// it rises whenever the stored form changes.
IMPLEMENT_SERIAL(MastPanel, CObject, VERSIONABLE_SCHEMA | 10)

MastPanel::MastPanel()
    : areaMoments{Point3d(3e-5, 2e-5, 1e-5), false},
      area{0.005, false},
      stiffnessModulus{70000000000.0, false},
      T1{0.005, false},
      T2{0.005, false},
      T3{0.005, false},
      X0{0.1, false},
      compositeSectionSize(0.2, 0.1),
      sectionShape("Elip")
{
    // The stiffnesses of the default section, computed once; nothing keeps them in
    // step with the section values afterwards.
    const double e = material.GetYoungs();
    axialStiffness.value = e * area.value;
    lateralBendingStiffness.value = e * areaMoments.value.y;
    longitudinalBendingStiffness.value = e * areaMoments.value.z;
    // Torsion takes the shear modulus, e / (2 (1 + Poisson)), instead of e: a ratio of 0.3 would
    // give e / 2.6, multiplied by the torsion constant held in x.
    torsionalStiffness.value = e / (2.0 * (1.0 + material.GetPoisson())) * areaMoments.value.x;
    massPerMetre.value = material.GetDensity() * area.value;
}

MastPanel::MastPanel(const CString& n, double top) : MastPanel()
{
    name = n;
    // Only the value is set; the delta flag stays as the delegated default constructor left it.
    topHeight.value = top;
}

MastPanel::MastPanel(const MastPanel& other) : CObject() { CopyFromRef(other); }

MastPanel& MastPanel::operator=(const MastPanel& other)
{
    CopyFromRef(other);
    return *this;
}

void MastPanel::CopyFromRef(const MastPanel& other)
{
    if (this == &other)
        return;
    material = other.material;
    wallThickness = other.wallThickness;
    areaMoments = other.areaMoments;
    area = other.area;
    axialStiffness = other.axialStiffness;
    lateralBendingStiffness = other.lateralBendingStiffness;
    longitudinalBendingStiffness = other.longitudinalBendingStiffness;
    torsionalStiffness = other.torsionalStiffness;
    massPerMetre = other.massPerMetre;
    stiffnessModulus = other.stiffnessModulus;
    T1 = other.T1;
    T2 = other.T2;
    T3 = other.T3;
    X0 = other.X0;
    longitudinalComposite = other.longitudinalComposite;
    transverseComposite = other.transverseComposite;
    compositeSectionSize = other.compositeSectionSize;
    sectionShape = other.sectionShape;
    name = other.name;
    topHeight = other.topHeight;
    librarySection = other.librarySection;
    resultsDirty = other.resultsDirty;
    maxStress = other.maxStress;
    designSection = other.designSection;
}

namespace {
// The members an edit changes, in the order it changes them; `each` takes every delta
// pair.
template <class Each>
void EditPanel(MastPanel& p, const MastPanel& other, Each each)
{
    // Members without a delta flag, such as this one, are replaced outright in either kind of
    // edit.
    p.material = other.material;
    each(p.wallThickness, other.wallThickness);
    each(p.areaMoments, other.areaMoments);
    each(p.area, other.area);
    each(p.axialStiffness, other.axialStiffness);
    each(p.lateralBendingStiffness, other.lateralBendingStiffness);
    each(p.longitudinalBendingStiffness, other.longitudinalBendingStiffness);
    each(p.torsionalStiffness, other.torsionalStiffness);
    each(p.massPerMetre, other.massPerMetre);
    each(p.stiffnessModulus, other.stiffnessModulus);
    each(p.T1, other.T1);
    each(p.T2, other.T2);
    each(p.T3, other.T3);
    each(p.X0, other.X0);
    p.longitudinalComposite = other.longitudinalComposite;
    p.transverseComposite = other.transverseComposite;
    p.compositeSectionSize = other.compositeSectionSize;
    p.sectionShape = other.sectionShape;
    p.name = other.name;
    each(p.topHeight, other.topHeight);
}
} // namespace

void MastPanel::ApplyDelta(const MastPanel& other)
{
    const MastPanel copy(other); // the other may be this panel
    EditPanel(*this, copy, [](auto& mine, const auto& theirs) { mine.Apply(theirs); });
}

void MastPanel::SetNoDeltaChange(const MastPanel& other)
{
    const MastPanel copy(other);
    // Only the value is assigned: a plain area of 0.005 that meets a delta of 0.002 ends as a
    // plain 0.002, not as a sum and not as a delta.
    EditPanel(*this, copy, [](auto& mine, const auto& theirs) { mine.value = theirs.value; });
}

void MastPanel::SetDeltas(bool flag)
{
    // Set apart from the loop because it is a delta of a point, which the list of pointers to
    // double deltas cannot hold.
    areaMoments.isDelta = flag;
    for (Delta<double>* d : {&wallThickness, &area, &axialStiffness, &lateralBendingStiffness,
                             &longitudinalBendingStiffness, &torsionalStiffness, &massPerMetre, &stiffnessModulus,
                             &T1, &T2, &T3, &X0, &topHeight})
        d->isDelta = flag;
}

void MastPanel::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MastPanel));
    if (ar.IsStoring()) {
        // This order is the stored format. The reading branch takes the same sequence at schema
        // 10, so a new field goes at the end, behind a schema test of its own.
        ar << wallThickness << area << areaMoments;
        material.Serialize(ar);
        ar << topHeight << name;
        longitudinalComposite.Serialize(ar);
        transverseComposite.Serialize(ar);
        ar << axialStiffness << lateralBendingStiffness << longitudinalBendingStiffness << torsionalStiffness
           << massPerMetre;
        librarySection.Serialize(ar);
        ar << T1 << T2 << T3 << X0 << stiffnessModulus << compositeSectionSize;
        designSection.Serialize(ar);
        return;
    }
    // Fields newer than the record are not touched and keep what the panel held, in a new panel
    // the constructor's defaults. A schema 4 record, for example, gives three plain deltas, the
    // material, top height, name, one dropped string and the two composites, and leaves the
    // stiffnesses alone.
    const UINT s = ar.GetObjectSchema();
    // Before schema 8 every delta is stored as its plain value.
    auto delta = [&](auto& d) {
        if (s < 8)
            ReadPlainDelta(ar, d);
        else
            ar >> d;
    };
    delta(wallThickness);
    delta(area);
    delta(areaMoments);
    material.LoadMaterialCheckLib(ar);
    if (s > 1) {
        delta(topHeight);
        ar >> name;
    }
    // Schemas 3 to 5 hold one more string after the name. It has no member now, but it must still
    // be read or every later field would start at the wrong place.
    if (s >= 3 && s <= 5) {
        CString dropped;
        ar >> dropped;
    }
    if (s > 3) {
        longitudinalComposite.LoadMaterialCheckLib(ar);
        transverseComposite.LoadMaterialCheckLib(ar);
    }
    if (s > 4)
        for (Delta<double>* d :
             {&axialStiffness, &lateralBendingStiffness, &longitudinalBendingStiffness, &torsionalStiffness,
              &massPerMetre})
            delta(*d);
    if (s > 5)
        librarySection.LoadMaterialCheckLib(ar);
    if (s > 6)
        for (Delta<double>* d : {&T1, &T2, &T3, &X0, &stiffnessModulus})
            delta(*d);
    if (s > 8)
        ar >> compositeSectionSize;
    if (s > 9)
        designSection.LoadMaterialCheckLib(ar);
}
