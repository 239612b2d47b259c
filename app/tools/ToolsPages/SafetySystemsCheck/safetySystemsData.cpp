/*
 * Holds the wording and the rules of the safety systems check as tables built in code. Condition
 * rows pair a range of years and a re-installation flag with a result, and that result names
 * editions by number and notes and caveats by short keys. The texts behind those numbers and keys
 * stand in the main effects, so each wording is written once however many rows use it. Callers get
 * both parts through one accessor, which builds them on its first call. A number or key used in a
 * row needs its entry here, since the helper skips unknown ones without notice.
 */
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsData.hpp"

namespace app::safetySystemsData {

namespace {

// The helper finds an edition by its leading number, not by its place or years, so 6 and 7 may
// both cover 2010 and 2011. Renumbering one means changing the condition rows as well. The phrase
// after the years has to start with a verb, because getConformity puts "This lorry loader " in
// front of it. Each text in the inner list becomes one row of the result list; neighbouring
// literals without a comma between them join into a single text, so a lost comma merges two rows.
std::vector<SafetyStandardVersion> editions() {
  return {
      {1, 0, 1994, "is unlikely to conform to the Machinery Directive, and pre-dates EN 12999",
       {"A crane not stowed warning system. UK legislation applies this retrospectively to every lorry loader "
        "installed since 01/04/93."}},
      {2, 1995, 2002, "may conform to the Machinery Directive, but pre-dates EN 12999",
       {"CE marking, backed by a Declaration of Conformity.", "Overload protection.",
        "Load holding valves on the hydraulic cylinders.", "Emergency stops."}},
      {3, 2003, 2004, "is likely to conform to EN 12999:2002",
       {"Slew restriction or slew limitation.", "A safety envelope at stand-up control stations.",
        "Two locking devices, at least one of them automatic, against uncontrolled movement of each manually "
        "operated stabiliser.",
        "Transport locks on hydraulically operated stabilisers.",
        "A means of checking from the driving position that the stabilisers are stowed (mirrors, or a light or "
        "buzzer in the cab, were accepted until about 2007).",
        "Guards on hoses working at 5 MPa or more and above 50 \u00b0C that lie within 1 metre of the "
        "operator."}},
      {4, 2005, 2006, "is likely to conform to EN 12999:2002+A1:2004",
       {"An emergency lowering facility; intervals of no more than 5 seconds are allowed.",
        "On remote controlled cranes with an outreach above 12 m, an audible warning device worked from each "
        "control station (not needed at stations meant only for the stabilisers or not used for normal "
        "operation).",
        "Emergency stops that lock in when pressed."}},
      {5, 2007, 2009, "is likely to conform to EN 12999:2002+A2:2006",
       {"A warning that a manual stabiliser is not locked, visible from the transport driver's position "
        "without the use of mirrors.",
        "Hoses of interchangeable devices made or marked so that they cannot be coupled the wrong way.",
        "Hoists and manual extensions covered by the rated capacity limiter.",
        "Automatic or mechanical transport locks on hydraulic stabilisers."}},
      {6, 2009, 2011, "is likely to conform to EN 12999:2011",
       {"Stabiliser leg positions monitored by the rated capacity limiter (stability monitoring), as a "
        "requirement of the Machinery Directive."}},
      {7, 2010, 2011, "is likely to conform to EN 12999:2011",
       {"Stability monitoring by the rated capacity limiter.",
        "Boom height or crane not stowed warnings and stabiliser not stowed warnings that are both visual and "
        "audible.",
        "A warning that a hydraulic stabiliser is not stowed, visible from the transport driver's position.",
        "On remote controlled cranes, a warning that the crane is in operation, by a continuous sound or by "
        "flashing lights visible from all directions.",
        "A load chart for hoists in the operator's manual."}},
      {8, 2012, 2018, "is likely to conform to EN 12999:2011+A1:2012",
       {"Fixed stabiliser feet allowed on timber handling cranes, where the legs are designed for the extra "
        "bending.",
        "A load chart for third booms in the operator's manual."}},
      {9, 2019, 2022, "is likely to conform to EN 12999:2011+A2:2018",
       {"An indication that the stabiliser extensions are fully extended.",
        "High seats rated for at least 150 kg that carry 1.5 times that load without permanent deformation and "
        "are marked with their maximum load.",
        "A report of the static, dynamic and stability tests of the installation, appended to the operator's "
        "manual.",
        "Rated capacities for every set stabiliser position (for stepless systems at the minimum, at the "
        "maximum and at no fewer than three positions in between).",
        "The maximum ground force marked on the stabiliser legs or elsewhere on the crane.",
        "Variable flow pumps on cranes above 400 kNm net lifting moment.",
        "A means of keeping the vehicle from moving where the crane control can start its engine."}},
      {10, 2023, 9999, "is likely to conform to EN 12999:2020",
       {"Counterweight combinations at the rear of the column covered by the rated capacity limiter, on cranes "
        "above 1000 kg maximum working load or from 40,000 Nm net lifting moment.",
        "Cranes under 4 tm limited by the relief valve, not de-rated by a sticker alone."}},
  };
}

// Gathers the texts that the condition rows refer to, together with the two hints, which the
// result page fetches directly.
MainEffects mainEffects() {
  MainEffects m;
  m.name = "Safety systems by standard edition";
  m.entries = editions();
  // Two rows, shown after the effects when a condition sets its advice flag. The second is one
  // long text spread over several literals.
  m.oskraAdvice = {
      "Stabiliser not stowed warning system",
      "OSKRA first tier compliance for swing-up stabilisers: every fixed control station, emergency control "
      "stations included, should stand outside the arc through which the stabiliser leg swings up and down, on both "
      "sides of the vehicle. A control station may stand inside that arc only where a device approved by the "
      "crane manufacturer stops the stabiliser beam from being fully retracted unless the leg is in its "
      "upright position. This first tier requirement does not apply to manually operated swing-up functions "
      "where the stabiliser beam cannot be retracted while the leg is in the horizontal position.",
  };
  // The keys are what condition rows list as caveats. The order on the page comes from the row,
  // not from this map, so entries may be added anywhere.
  m.reinstallationCaveats = {
      {"r1",
       "Under PUWER the owner of the equipment must go on assessing its risks and make the upgrades that are "
       "reasonably practicable to keep it safe, both during its working life and when it is re-installed. Whatever the dates "
       "of manufacture or re-installation, OSKRA strongly advocates the fitting of stabiliser not stowed "
       "warning systems to every lorry loader."},
      {"r2",
       "This tool takes dates of manufacture in whole years only, so a crane made early or late in a year "
       "may need a closer look. Decisions should rest on the machine's "
       "Declaration of Conformity and on the revision or amendment of EN 12999 with which it claims to "
       "conform. Where there is any doubt about the requirements that apply, contact the crane manufacturer "
       "before the crane is re-installed."},
      {"r3", ""},
  };
  // In the rows below, n1 goes with years up to 1994, and also with first installations from 1995
  // to 2002. n2 is for cranes made from 1995 to 2009 and re-installed, n3 for those made from 2010
  // on, and n4 goes with each first installation. The years named inside the texts have to agree
  // with the limits of the rows that use them.
  m.reinstallationNotes = {
      {"n1",
       "A crane that carries no CE mark and has no Declaration of Conformity must be risk assessed by the "
       "installer against the essential health and safety requirements (EHSRs) of the Machinery Directive "
       "2006/42/EC. The installer then makes the alterations that the assessment calls for, which are likely "
       "to be major, issues a Declaration of Conformity to 2006/42/EC for the crane as installed and applies the CE mark. For a crane "
       "made before 1995 this is hardly ever a financially viable option, as the cost of the work will "
       "usually far exceed the value of the crane itself."},
      {"n2",
       "A crane manufactured from 1995 to 2009 that is re-installed on another vehicle should be "
       "brought in line with EN 12999:2002+A2:2006 as far as it applies. A new Declaration of Conformity should be issued for the installation, and the "
       "crane must be thoroughly examined by a competent person under LOLER Regulation 9.1 before it is put into use for the first "
       "time."},
      {"n3",
       "A crane manufactured in 2010 or later that is re-installed on another vehicle should be "
       "brought in line with EN 12999:2011+A2:2018 as far as it applies. A new Declaration of Conformity should be issued for the installation, and the "
       "crane must be thoroughly examined by a competent person under LOLER Regulation 9.1 before it is put into use for the first "
       "time."},
      {"n4",
       "Check the machine's Declaration of Conformity, which may rightly name an earlier revision or "
       "amendment of the standard than the one shown here. Ask the crane manufacturer first which safety systems should be fitted to "
       "this installation and how."},
  };
  // Speaks of the previous screen, so it fits only while the comments page leads to the result
  // page for re-installations.
  m.reinstallationHint =
      "Subject to the reinstallation notes on the previous screen, this Lorry should meet the following "
      "requirements:";
  // "The above" means the conformity line and the notes, which the result page places over this
  // text for a first installation. Moving it above them would break the sense.
  m.requirementsHint = "Subject to the above, this lorry loader should meet the following requirements:";
  return m;
}

// Lets a table line be written flat instead of with nested braces. An empty minYear leaves the
// range open below, and an empty advice counts as no advice.
SafetyCondition row(std::optional<int> minYear, int maxYear, bool reinstallation, std::vector<std::string> notes,
                    std::vector<std::string> caveats, std::vector<int> entries, std::optional<bool> advice,
                    int conformity) {
  // The values are matched by position, so this order has to follow the members of the condition
  // and of its result. The single conformity number is wrapped in a list because getConformity
  // reads the first element of one.
  return {minYear, maxYear, reinstallation,
          {std::move(notes), std::move(caveats), std::move(entries), advice, {conformity}}};
}

// Each range of years has two rows, one for re-installations and one for first installations. The
// ranges follow on from one another without overlap, so a whole year from 0 to 9999 matches
// exactly one row for a given answer. Keep this when splitting a range: where rows overlap, the
// helper takes the first. A crane made in 2008 and re-installed gets the 2007 to 2009 row marked
// true: note n2, caveats r1 and r2, the effects of editions 5, 4, 3 and 2, the advice, and the
// conformity phrase of edition 5.
std::vector<SafetyCondition> conditions() {
  const std::vector<std::string> bothCaveats{"r1", "r2"};
  // The order inside these lists is the order in which the effects appear on the result page.
  // Reordering one changes every row that shares it.
  const std::vector<int> to2From5{5, 4, 3, 2};
  const std::vector<int> to2From8{8, 7, 6, 5, 4, 3, 2};
  const std::vector<int> upTo10{3, 4, 5, 6, 7, 8, 9, 10};
  // Runs down from 8 to 2 and then adds 9, so the effects of edition 9 close the list instead of
  // opening it.
  const std::vector<int> to2From8Then9{8, 7, 6, 5, 4, 3, 2, 9};
  // One constant serves two different optionals: as the first argument it means no lower year
  // limit, as the seventh no advice flag.
  const auto none = std::nullopt;
  return {
      row(none, 1994, true, {"n1"}, bothCaveats, to2From5, none, 1),
      row(none, 1994, false, {"n1", "n4"}, bothCaveats, {1}, true, 1),
      row(1995, 2002, true, {"n2"}, bothCaveats, to2From5, none, 2),
      row(1995, 2002, false, {"n1", "n4"}, bothCaveats, {1, 2}, true, 2),
      row(2003, 2004, true, {"n2"}, bothCaveats, to2From5, true, 3),
      row(2003, 2004, false, {"n4"}, {}, {3, 2}, true, 3),
      row(2005, 2006, true, {"n2"}, bothCaveats, to2From5, true, 4),
      row(2005, 2006, false, {"n4"}, {}, to2From5, true, 4),
      row(2007, 2009, true, {"n2"}, bothCaveats, to2From5, true, 5),
      row(2007, 2009, false, {"n4"}, {}, to2From5, true, 5),
      row(2010, 2011, true, {"n3"}, bothCaveats, {7, 6, 5, 4, 3, 2}, true, 7),
      row(2010, 2011, false, {"n4"}, {}, {6, 5, 4, 3, 2}, true, 7),
      row(2012, 2018, true, {"n3"}, bothCaveats, to2From8, true, 8),
      row(2012, 2018, false, {"n4"}, {}, to2From8, true, 8),
      row(2019, 2022, true, {"n3"}, bothCaveats, to2From8Then9, true, 9),
      row(2019, 2022, false, {"n4"}, {}, to2From8Then9, true, 9),
      row(2023, 9999, true, {"n3"}, bothCaveats, upTo10, true, 10),
      row(2023, 9999, false, {"n4"}, {}, upTo10, true, 10),
  };
}

}  // namespace

// Builds the data once, on the first call, and hands the same constant object to each caller. The
// helper returns pointers into it, to recommendations and editions, so it has to stay a static
// object: returning a fresh copy would leave those pointers dangling.
const Data& safetySystemsData() {
  // The two parts are matched by position, conditions first. Initialisation of a local static is
  // thread-safe, so simultaneous first calls still build it once.
  static const Data data{conditions(), mainEffects()};
  return data;
}

}  // namespace app::safetySystemsData
