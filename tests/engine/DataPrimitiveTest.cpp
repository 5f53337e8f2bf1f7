// Data primitives (a layer's DIAG-SERVICEs) with their audiences and additional audiences, and
// functional classes with the data primitives that refer to them, as a location sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DiagComPrimitiveElement.h"
#include "engine/LocationElement.h"
#include "tests/engine/CollectionsTestSupport.h"

using enginetest::CollectionsProject;
using enginetest::Contains;
using enginetest::Description;
using enginetest::Item;
using enginetest::LongName;
using enginetest::Names;
using enginetest::ShortName;

namespace {

// Both helpers ask the engine for the list anew on every call. The tests still compare the
// pointers they return, which works only because the engine hands out the same element each time
// for the same layer and name.
class DataPrimitives : public CollectionsProject {
protected:
    OdxDataPrimitiveElement* DataPrimitive(const std::string& layer, const std::string& name)
    {
        return Item<OdxDataPrimitiveElement>(engine::DataPrimitiveListOf(Project(), Layer(layer)), name);
    }
    OdxFunctionalClassElement* FunctionalClass(const std::string& layer, const std::string& name)
    {
        return Item<OdxFunctionalClassElement>(engine::FunctionalClassListOf(Project(), Layer(layer)), name);
    }
};

TEST_F(DataPrimitives, AreTheLayersServicesWithInheritanceButNoJobs)
{
    OdxNamedList* base = engine::DataPrimitiveListOf(Project(), Layer("BV_Engine"));
    EXPECT_EQ((std::vector<std::string>{"ReadIdent", "WriteIdent", "Reset"}), Names(base));
    // Asking again must return the same list object, not an equal copy.
    EXPECT_EQ(base, engine::DataPrimitiveListOf(Project(), Layer("BV_Engine")));
    // NOT-INHERITED-DIAG-COMMS keeps Reset out of the variant; its primitives are its own.
    EXPECT_EQ((std::vector<std::string>{"ReadIdent", "WriteIdent"}),
              Names(engine::DataPrimitiveListOf(Project(), Layer("EV_Engine"))));
    // The service is inherited, yet each layer has its own element for it, so pointers can be
    // compared only within one layer.
    EXPECT_NE(DataPrimitive("BV_Engine", "ReadIdent"), DataPrimitive("EV_Engine", "ReadIdent"));
    // A protocol without services has none.
    EXPECT_EQ(nullptr, engine::DataPrimitiveListOf(Project(), Layer("PR_Uds")));

    OdxDataPrimitiveElement* read = DataPrimitive("BV_Engine", "ReadIdent");
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("ReadIdent", ShortName(read));
    EXPECT_EQ("read identification", LongName(read));
    EXPECT_EQ("", read->GetText(1, 2));
}

TEST_F(DataPrimitives, LeadToTheLocationsPrimitiveOfTheSameService)
{
    for (const char* layer : {"BV_Engine", "EV_Engine"}) {
        // The location's own list is the reference here. The data primitive has to lead to the
        // very element found there under the same name, not to a second one for the same service.
        OdxNamedList* primitives = engine::LocationElement::For(Project(), Layer(layer))->GetDiagComPrimitiveList();
        for (const std::string& name : Names(engine::DataPrimitiveListOf(Project(), Layer(layer)))) {
            OdxDiagComPrimitiveElement* primitive = DataPrimitive(layer, name)->GetDiagComPrimitive();
            ASSERT_NE(nullptr, primitive) << name;
            EXPECT_EQ(primitives->GetItemByName(name), primitive) << layer << " " << name;
        }
    }
}

TEST_F(DataPrimitives, AnswerTheFiveAudienceFlagsTrueWhenAbsent)
{
    struct Case {
        const char* service;
        bool flags[5];  // supplier, development, manufacturing, after-sales, after-market
    };
    const Case cases[] = {
        // IS-SUPPLIER="false" IS-MANUFACTURING="0" IS-AFTERMARKET="true"
        {"ReadIdent", {false, true, false, true, true}},
        // no AUDIENCE at all
        {"WriteIdent", {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        OdxAudienceElement* audience = DataPrimitive("BV_Engine", c.service)->GetAudience();
        ASSERT_NE(nullptr, audience) << c.service;
        // The audience is one object per data primitive, also for WriteIdent, which has no
        // AUDIENCE element to build it from.
        EXPECT_EQ(audience, DataPrimitive("BV_Engine", c.service)->GetAudience());
        // The five getters follow the order of the flags in Case. For ReadIdent the attributes set
        // supplier and manufacturing to false ("0" counts as false) and after-market to true;
        // development and after-sales are absent and so come out true.
        const bool flags[5] = {audience->PassThroughA(), audience->PassThroughB(), audience->PassThroughC(),
                               audience->PassThroughD(), audience->PassThroughE()};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.flags[i], flags[i]) << c.service << " flag " << i;
    }
}

TEST_F(DataPrimitives, ListDisabledAndEnabledAdditionalAudiencesApart)
{
    OdxDataPrimitiveElement* read = DataPrimitive("BV_Engine", "ReadIdent");
    OdxNamedList* disabled = read->GetAdditionalAudienceList();
    OdxNamedList* enabled = read->GetEnabledAdditionalAudienceList();
    // The disabled reference to a functional class is no audience: left out and logged.
    EXPECT_EQ((std::vector<std::string>{"AA_Plant"}), Names(disabled));
    EXPECT_EQ((std::vector<std::string>{"AA_Workshop"}), Names(enabled));
    EXPECT_EQ(disabled, read->GetAdditionalAudienceList());
    // The log is searched for this exact wording, so changing the engine's message means changing
    // it here as well.
    EXPECT_TRUE(Contains(store.LogText(), "names a FUNCT-CLASS, not a ADDITIONAL-AUDIENCE"));

    // The same elements as the location's list of additional audiences.
    OdxNamedList* all = engine::AdditionalAudienceListOf(Project(), Layer("BV_Engine"));
    EXPECT_EQ((std::vector<std::string>{"AA_Workshop", "AA_Plant"}), Names(all));
    // Compared by address: the lists of a data primitive refer to the location's audience elements
    // and don't hold elements of their own.
    EXPECT_EQ(all->GetItemByName("AA_Workshop"), enabled->GetItemByName("AA_Workshop"));
    EXPECT_EQ(all->GetItemByName("AA_Plant"), disabled->GetItemByName("AA_Plant"));
    OdxElement* workshop = all->GetItemByName("AA_Workshop");
    EXPECT_EQ("workshop", LongName(workshop));
    EXPECT_EQ("Audience of the workshop testers.", Description(workshop));
    // Inherited by the variant.
    EXPECT_EQ(Names(all), Names(engine::AdditionalAudienceListOf(Project(), Layer("EV_Engine"))));

    OdxDataPrimitiveElement* write = DataPrimitive("BV_Engine", "WriteIdent");
    // Without an AUDIENCE both lists are null, although GetAudience still answers an object for
    // the same service.
    EXPECT_EQ(nullptr, write->GetAdditionalAudienceList());
    EXPECT_EQ(nullptr, write->GetEnabledAdditionalAudienceList());
    EXPECT_EQ(nullptr, engine::AdditionalAudienceListOf(Project(), Layer("PR_Uds")));
}

TEST_F(DataPrimitives, BelongToTheFunctionalClassesTheyReferTo)
{
    EXPECT_EQ((std::vector<std::string>{"FC_Ident", "FC_Diag", "FC_Unused"}),
              Names(engine::FunctionalClassListOf(Project(), Layer("BV_Engine"))));
    struct Case {
        const char* layer;
        const char* functionalClass;
        std::vector<std::string> dataPrimitives;
    };
    const Case cases[] = {
        {"BV_Engine", "FC_Ident", {"ReadIdent", "WriteIdent"}},
        // The job refers to FC_Diag too, but is no data primitive.
        {"BV_Engine", "FC_Diag", {"WriteIdent", "Reset"}},
        {"BV_Engine", "FC_Unused", {}},
        // The variant's own FC_Diag replaces the base variant's; the inherited service that names
        // the base variant's class belongs to it.
        {"EV_Engine", "FC_Diag", {"WriteIdent"}},
    };
    for (const Case& c : cases) {
        OdxFunctionalClassElement* functionalClass = FunctionalClass(c.layer, c.functionalClass);
        ASSERT_NE(nullptr, functionalClass) << c.functionalClass;
        // For FC_Unused nothing is expected, and Names gives an empty vector for a null list as
        // well. The variant's FC_Diag loses Reset, which that layer doesn't inherit, and keeps
        // WriteIdent alone.
        OdxNamedList* list = functionalClass->GetDataPrimitiveList();
        EXPECT_EQ(c.dataPrimitives, Names(list)) << c.layer << " " << c.functionalClass;
        EXPECT_EQ(list, functionalClass->GetDataPrimitiveList());
        EXPECT_FALSE(functionalClass->GetDataPrimitiveListKey().empty());
        for (const std::string& name : c.dataPrimitives)
            EXPECT_EQ(DataPrimitive(c.layer, name), list->GetItemByName(name)) << name;
    }
    // The long names tell the two origins apart: FC_Diag is the variant's own class, while
    // FC_Ident comes from the base variant.
    EXPECT_EQ("diagnosis of the variant", LongName(FunctionalClass("EV_Engine", "FC_Diag")));
    EXPECT_EQ("identification", LongName(FunctionalClass("EV_Engine", "FC_Ident")));
}

TEST_F(DataPrimitives, FunctionalClassKeysAreEqualExactlyForEqualLists)
{
    // The three lists behind these keys are ReadIdent and WriteIdent, WriteIdent and Reset, and
    // none at all. Their keys must differ, and the empty list needs a key too.
    const std::string ident = FunctionalClass("BV_Engine", "FC_Ident")->GetDataPrimitiveListKey();
    const std::string diag = FunctionalClass("BV_Engine", "FC_Diag")->GetDataPrimitiveListKey();
    const std::string unused = FunctionalClass("BV_Engine", "FC_Unused")->GetDataPrimitiveListKey();
    EXPECT_NE(ident, diag);
    EXPECT_NE(ident, unused);
    EXPECT_FALSE(unused.empty());
    // The base variant's and the variant's FC_Ident list the same services.
    EXPECT_EQ(ident, FunctionalClass("EV_Engine", "FC_Ident")->GetDataPrimitiveListKey());
    // Same class name but different contents: WriteIdent and Reset in the base variant, only
    // WriteIdent in the variant. The name alone is therefore not enough for a key.
    EXPECT_NE(diag, FunctionalClass("EV_Engine", "FC_Diag")->GetDataPrimitiveListKey());
}

TEST_F(DataPrimitives, APrimitivesFunctionalClassesAreTheLocationsElements)
{
    struct Case {
        const char* layer;
        const char* id;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {"BV_Engine", "EC.DS.ReadIdent", {"FC_Ident"}},
        {"BV_Engine", "EC.DS.WriteIdent", {"FC_Ident", "FC_Diag"}},
        // The dangling reference is left out (and logged).
        {"BV_Engine", "EC.DS.Reset", {"FC_Diag"}},
        {"BV_Engine", "EC.JOB.Flash", {"FC_Diag"}},
        {"EV_Engine", "EC.DS.WriteIdent", {"FC_Ident", "FC_Diag"}},
    };
    for (const Case& c : cases) {
        // The case gives an XML ID and not a short name. Node throws for an unknown ID, so a
        // mistake in the table fails the test and isn't taken for an empty list.
        const engine::XmlNode* diagComm = Node(c.id);
        // With a third argument the function answers the classes of that one service or job and
        // not those of the whole layer. The loop below requires them to be the same elements as in
        // the layer's list.
        OdxNamedList* list = engine::FunctionalClassListOf(Project(), Layer(c.layer), diagComm);
        EXPECT_EQ(c.classes, Names(list)) << c.id;
        EXPECT_EQ(list, engine::FunctionalClassListOf(Project(), Layer(c.layer), diagComm));
        for (const std::string& name : c.classes)
            EXPECT_EQ(FunctionalClass(c.layer, name), list->GetItemByName(name)) << c.layer << " " << name;
    }
    EXPECT_TRUE(Contains(store.LogText(), "ID-REF=\"EC.FC.Gone\""));
    // The variant's WriteIdent names its own FC_Diag.
    EXPECT_EQ("diagnosis of the variant",
              LongName(engine::FunctionalClassListOf(Project(), Layer("EV_Engine"), Node("EC.DS.WriteIdent"))
                           ->GetItemByName("FC_Diag")));

    // Keys: never empty, equal for equal lists.
    const std::string read = engine::FunctionalClassListKeyOf(Project(), Layer("BV_Engine"), Node("EC.DS.ReadIdent"));
    const std::string reset = engine::FunctionalClassListKeyOf(Project(), Layer("BV_Engine"), Node("EC.DS.Reset"));
    const std::string job = engine::FunctionalClassListKeyOf(Project(), Layer("BV_Engine"), Node("EC.JOB.Flash"));
    // ReadIdent has FC_Ident and Reset has FC_Diag, so their keys differ. Reset and the job both
    // have just FC_Diag and share a key, though one is a service and the other a job.
    EXPECT_NE(read, reset);
    EXPECT_EQ(reset, job);
    // Here the layer makes the difference: the job's list is FC_Diag in both layers, but in the
    // variant that name stands for its own class, so the key must not be equal.
    EXPECT_NE(reset, engine::FunctionalClassListKeyOf(Project(), Layer("EV_Engine"), Node("EC.JOB.Flash")));
    // A table is no service or job. Such an element, like the null one further down, gives a null
    // list without an error, and its key is still not empty.
    const engine::XmlNode* table = Node("EC.TB.Variants");
    EXPECT_EQ(nullptr, engine::FunctionalClassListOf(Project(), Layer("BV_Engine"), table));
    EXPECT_FALSE(engine::FunctionalClassListKeyOf(Project(), Layer("BV_Engine"), table).empty());
    EXPECT_EQ(nullptr, engine::FunctionalClassListOf(Project(), Layer("BV_Engine"), nullptr));
    EXPECT_FALSE(engine::FunctionalClassListKeyOf(Project(), Layer("BV_Engine"), nullptr).empty());
}

}  // namespace
