// Primitives: a service's request, its positive and negative responses and the layer's global
// negative responses, by type too; key texts of its shared lists; dangling references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/MessagesTestSupport.h"

using enginetest::Contains;
using enginetest::Item;
using enginetest::MessagesProject;
using enginetest::Names;
using enginetest::ShortName;

namespace {

// Checks which messages a service or job hands out and how its shared lists are told apart. Each
// test asks the opened project for a primitive by layer and name, then compares what it returns
// with names, with null, or with another element by address. Address comparison carries much of
// the meaning: repeated lookups and services of one layer must give one element, while another
// layer must give a different one. Broken references are checked twice, by what is left out of the
// result and by the text in the store's log.
typedef std::vector<std::string> Strings;

class Primitives : public MessagesProject {};

TEST_F(Primitives, AServiceHasItsRequestAJobAndAServiceWithoutOneHaveNone)
{
    OdxRequestElement* request = Request("BV_Lock", "ReadData");
    ASSERT_NE(nullptr, request);
    EXPECT_EQ("RQ_Read", ShortName(request));
    // A second lookup must give the same address, so callers may compare request elements by
    // pointer.
    EXPECT_EQ(request, Request("BV_Lock", "ReadData"));
    // Two services of a layer share the request element; another layer has its own.
    EXPECT_EQ(request, Request("BV_Lock", "ReadOther"));
    // The viewing layer is part of an element's identity, so a request cached by service name
    // alone would fail here.
    EXPECT_NE(request, Request("EV_LockA", "ReadData"));
    EXPECT_EQ(nullptr, Request("BV_Lock", "Reset"));
    EXPECT_EQ(nullptr, Request("BV_Lock", "FlashJob"));  // a job exchanges no messages
    // Dangling names a request that does not exist; the lookup gives null and the log keeps the ID
    // that failed.
    EXPECT_EQ(nullptr, Request("BV_Lock", "Dangling"));
    EXPECT_TRUE(Contains(store.LogText(), "unresolved reference REQUEST-REF ID-REF=\"EM.RQ.Gone\""));
    EXPECT_NE(nullptr, Request("BV_Lock", "Empty"));
}

TEST_F(Primitives, ResponsesArePositiveThenNegativeThenTheLayersGlobalNegativeOnes)
{
    struct Case {
        const char* layer;
        const char* primitive;
        // For each row, all must equal positive, negative and global joined in that order.
        // ReadData in BV_Lock gives PR_Read, then NR_General, then Refused and Busy.
        Strings all, positive, negative, global;
    };
    const Case cases[] = {
        // BV_Lock sees PR_Main's Refused before its own Busy; EV_LockA keeps Refused out.
        {"BV_Lock", "ReadData", {"PR_Read", "NR_General", "Refused", "Busy"}, {"PR_Read"}, {"NR_General"},
         {"Refused", "Busy"}},
        {"EV_LockA", "ReadData", {"PR_Read", "NR_General", "Busy", "Hot"}, {"PR_Read"}, {"NR_General"},
         {"Busy", "Hot"}},
        // A POS-RESPONSE-REF naming a request is left out; a dangling one too.
        {"BV_Lock", "ReadOther", {"PR_Read", "Refused", "Busy"}, {"PR_Read"}, {}, {"Refused", "Busy"}},
        {"BV_Lock", "Write", {"NR_General", "Refused", "Busy"}, {}, {"NR_General"}, {"Refused", "Busy"}},
        {"BV_Lock", "Reset", {"Refused", "Busy"}, {}, {}, {"Refused", "Busy"}},
        {"PR_Main", "TesterPresent", {"Refused"}, {}, {}, {"Refused"}},
        {"BV_Lock", "FlashJob", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Adds layer and primitive to each failure message, since the checks below are shared by
        // all the rows.
        SCOPED_TRACE(std::string(c.layer) + "/" + c.primitive);
        OdxDiagComPrimitiveElement* primitive = Primitive(c.layer, c.primitive);
        ASSERT_NE(nullptr, primitive);
        // The FlashJob row expects a null list and an empty name vector together, so Names has to
        // accept null.
        EXPECT_EQ(c.all, Names(primitive->GetResponseList()));
        EXPECT_EQ(c.positive, Names(primitive->GetResponseListByType(kOdxPositiveResponse)));
        EXPECT_EQ(c.negative, Names(primitive->GetResponseListByType(kOdxNegativeResponse)));
        EXPECT_EQ(c.global, Names(primitive->GetResponseListByType(kOdxGlobalNegativeResponse)));
        // Empty lists are null; the same list on every call.
        EXPECT_EQ(c.all.empty(), primitive->GetResponseList() == nullptr);
        EXPECT_EQ(primitive->GetResponseList(), primitive->GetResponseList());
        // A type number that matches no list must give null, even for a primitive that has
        // responses; falling back to the full list would be wrong.
        EXPECT_EQ(nullptr, primitive->GetResponseListByType(0x6F04));
        EXPECT_EQ(nullptr, primitive->GetResponseListByType(0));
        // For FlashJob the body never runs, so the null list is not searched. For the others, each
        // name must lead back to a response carrying that same name.
        for (const std::string& name : c.all) {
            auto* response = Item<OdxResponseElement>(primitive->GetResponseList(), name);
            ASSERT_NE(nullptr, response) << name;
            EXPECT_EQ(name, ShortName(response));
        }
    }
    // Copied after the loop, so messages written while the lists were being asked for are in it as
    // well.
    const std::string log = store.LogText();
    EXPECT_TRUE(Contains(log, "POS-RESPONSE-REF ID-REF=\"EM.RQ.Read\""));
    EXPECT_TRUE(Contains(log, "unresolved reference NEG-RESPONSE-REF ID-REF=\"EM.NR.Missing\""));
}

TEST_F(Primitives, TheSameResponseElementInEveryListOfALocation)
{
    OdxDiagComPrimitiveElement* read = Primitive("BV_Lock", "ReadData");
    OdxDiagComPrimitiveElement* write = Primitive("BV_Lock", "Write");
    // NR_General serves as the probe because both ReadData and Write name it: the full list, the
    // list by type and the other service's list must all hold this one object.
    OdxElement* general = read->GetResponseList()->GetItemByName("NR_General");
    EXPECT_EQ(general, read->GetResponseListByType(kOdxNegativeResponse)->GetItemByName("NR_General"));
    EXPECT_EQ(general, write->GetResponseList()->GetItemByName("NR_General"));
    EXPECT_NE(general, Primitive("EV_LockA", "ReadData")->GetResponseList()->GetItemByName("NR_General"));
}

TEST_F(Primitives, KeysIdentifyTheContentOfTheirListsAndAreNeverEmpty)
{
    OdxDiagComPrimitiveElement* read = Primitive("BV_Lock", "ReadData");
    OdxDiagComPrimitiveElement* other = Primitive("BV_Lock", "ReadOther");
    OdxDiagComPrimitiveElement* write = Primitive("BV_Lock", "Write");
    OdxDiagComPrimitiveElement* reset = Primitive("BV_Lock", "Reset");
    // Reset is included on purpose: it names no functional class, and its key must still be
    // non-empty.
    for (OdxDiagComPrimitiveElement* primitive : {read, other, write, reset}) {
        EXPECT_FALSE(primitive->GetFunctionalClassListKey().empty());
        EXPECT_FALSE(primitive->GetEcuStateTransitionListKey("SESSION").empty());
        EXPECT_FALSE(primitive->GetPreConditionStateListKey("SESSION").empty());
        EXPECT_FALSE(primitive->GetEcuStateTransitionListKey("").empty());
    }
    // Both reads name Ident only; Write adds Writing; Reset names none.
    EXPECT_EQ(read->GetFunctionalClassListKey(), other->GetFunctionalClassListKey());
    EXPECT_NE(read->GetFunctionalClassListKey(), write->GetFunctionalClassListKey());
    EXPECT_NE(read->GetFunctionalClassListKey(), reset->GetFunctionalClassListKey());
    // ReadData's transitions and states lie in two charts: a semantic selects one.
    EXPECT_NE(read->GetEcuStateTransitionListKey("SESSION"), read->GetEcuStateTransitionListKey("SECURITY"));
    EXPECT_NE(read->GetEcuStateTransitionListKey("SESSION"), reset->GetEcuStateTransitionListKey("SESSION"));
    // The semantic asked for is not part of the key. ReadData has no transition under NONE, so its
    // key equals the one Reset gives for SESSION: equal content, equal key.
    EXPECT_EQ(reset->GetEcuStateTransitionListKey("SESSION"), read->GetEcuStateTransitionListKey("NONE"));
    EXPECT_NE(read->GetPreConditionStateListKey("SESSION"), read->GetPreConditionStateListKey("SECURITY"));
    EXPECT_EQ(reset->GetPreConditionStateListKey("SECURITY"), other->GetPreConditionStateListKey("SECURITY"));
    // Kinds of lists never share a key.
    EXPECT_NE(reset->GetEcuStateTransitionListKey("SESSION"), reset->GetPreConditionStateListKey("SESSION"));
    // Reset has nothing in either list, so only the kind of list can make these two keys differ.
    EXPECT_NE(reset->GetFunctionalClassListKey(), reset->GetPreConditionStateListKey("SESSION"));
}

TEST_F(Primitives, ListTheirFunctionalClassesTransitionsAndPreConditions)
{
    OdxDiagComPrimitiveElement* read = Primitive("BV_Lock", "ReadData");
    EXPECT_EQ((std::vector<std::string>{"Ident"}), Names(read->GetFunctionalClassList()));
    // ReadData has transitions in two charts, so a single name here shows that the semantic
    // filters the list and does not merely reorder it.
    EXPECT_EQ((std::vector<std::string>{"ToExtended"}), Names(read->GetEcuStateTransitionList("SESSION")));
    EXPECT_EQ((std::vector<std::string>{"Default"}), Names(read->GetPreConditionStateList("SESSION")));
    // A semantic that matches nothing gives null, not an empty list; callers have to test the
    // pointer before using it.
    EXPECT_EQ(nullptr, read->GetEcuStateTransitionList("NONE"));
    // The location's functional class.
    EXPECT_EQ(Location("BV_Lock")->GetFunctionalClassList()->GetItemByName("Ident"),
              read->GetFunctionalClassList()->GetItemByName("Ident"));
    EXPECT_EQ(0, read->PassThroughA());
    EXPECT_EQ(0, read->PassThroughD());
}

}  // namespace
