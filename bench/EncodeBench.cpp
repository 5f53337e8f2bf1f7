// Building request PDUs through the public interface over our request fixture: the values of a
// three-parameter request set and its PDU read (requests per second), a 0x19 02 request, and a
// request whose repeated field holds 10 to 1,000 items (the cost per parameter stays the same).

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbProject.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDRequest.h"
#include "interface/IMCDSystem.h"
#include "interface/MCDSystemService.h"
#include "support/TestSupport.h"

namespace {

// Keeps one selected project for the benchmarks of this program, with the location to look
// services up in and the link to create primitives on.
struct Fixture {
    testsupport::ScopedTempDir store;
    // Destroyed before store, being declared after it, so the directory guard goes before its
    // folder.
    std::unique_ptr<testsupport::ScopedCurrentDir> inStore;
    asam::IMCDDbLocation* location = nullptr;
    asam::IMCDDLogicalLink* link = nullptr;

    Fixture()
    {
        // Configuration and project are written first, then the directory changes, then the
        // project is selected by its name.
        testsupport::WriteFile(store.Path() / "ConfigFile" / "ProjConfig.xml", testsupport::ProjConfigXml("", ""));
        testsupport::AddProject(store.Path(), "Requests", ".odx-d", testsupport::DataFile("request-coding.odx-d"));
        inStore.reset(new testsupport::ScopedCurrentDir(store.Path()));
        asam::IMCDProject* project = GetMCDSystemService()->SelectProjectByName("Requests");
        asam::IMCDDbDLogicalLink* dbLink =
            project->GetDbProject()->GetDbVehicleInformations()->GetItemByIndex(1)->GetDbLogicalLinks()->GetItemByName(
                "LL_Requester");
        location = dbLink->GetDbLocation();
        link = project->GetLogicalLinks()->AddByDbObject(dbLink);
    }

    // Each call adds a new primitive and answers its request, so one benchmark does not work on
    // values that another has set.
    asam::IMCDRequest* Request(const std::string& service)
    {
        return link->GetDiagComPrimitives()
            ->AddByDbObject(location->GetDbDiagComPrimitives()->GetItemByName(service))
            ->GetRequest();
    }
};

// Selects the project at the first call and hands out the same fixture afterwards.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// Makes the value structure that the setters take. Text that does not fit is cut to the buffer
// size less one.
LongValueText Text(const std::string& text)
{
    LongValueText value;
    value.type = 0;
    // std::string::copy writes no terminator, so one character is held back for the zero set on
    // the next line.
    text.copy(value.text, sizeof value.text - 1);
    value.text[std::min(text.size(), sizeof value.text - 1)] = '\0';
    return value;
}

// The two benchmarks below differ in the setter alone, so the gap between their times is the cost
// of SetValueChecked over SetValue.
void ThreeParameterRequest(benchmark::State& state, bool checked)
{
    asam::IMCDRequest* request = Shared().Request("Simple");
    asam::IMCDRequestParameters* parameters = request->GetRequestParameters();
    asam::IMCDRequestParameter* id = parameters->GetItemByName("Id");
    asam::IMCDRequestParameter* level = parameters->GetItemByName("Level");
    // Two rows of Id and Level, which take turns so that each iteration sets values other than the
    // last ones.
    LongValueText values[2][2] = {{Text("4660"), Text("5")}, {Text("17"), Text("200")}};
    LongValueText pdu;
    std::size_t round = 0;
    for (auto _ : state) {
        // The low bit of the counter picks the row: 0, 1, 0, 1 and so on.
        const LongValueText* v = values[round++ & 1];
        if (checked) {
            id->SetValueChecked(&v[0]);
            level->SetValueChecked(&v[1]);
        } else {
            id->SetValue(&v[0]);
            level->SetValue(&v[1]);
        }
        request->GetPdu(&pdu);
        benchmark::DoNotOptimize(pdu.text[0]);
    }
    // Checked once, after the loop, on the PDU of the last iteration, so the check costs no
    // measured time.
    if (pdu.type != 1)
        state.SkipWithError("no PDU");
    // An item is a whole request here, so the reported rate is requests per second.
    state.SetItemsProcessed(state.iterations());
}
void BM_ThreeParameterRequest(benchmark::State& state) { ThreeParameterRequest(state, true); }
BENCHMARK(BM_ThreeParameterRequest);
void BM_ThreeParameterRequestUnchecked(benchmark::State& state) { ThreeParameterRequest(state, false); }
BENCHMARK(BM_ThreeParameterRequestUnchecked);

void BM_ReadDtcByStatusRequest(benchmark::State& state)
{
    asam::IMCDRequest* request = Shared().Request("ReadDtcByStatus");
    asam::IMCDRequestParameter* mask = request->GetRequestParameters()->GetItemByName("StatusMask");
    // Values are given as decimal text: 255 shows up as the final FF of the PDU compared below.
    LongValueText value = Text("255");
    LongValueText pdu;
    for (auto _ : state) {
        mask->SetValueChecked(&value);
        request->GetPdu(&pdu);
        benchmark::DoNotOptimize(pdu.text[0]);
    }
    if (pdu.type != 1 || std::string(pdu.text) != "1902FF")
        state.SkipWithError("unexpected PDU");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadDtcByStatusRequest);

// Every item of the repeated field set and the PDU read; items processed are parameters.
void BM_RepeatedFieldRequest(benchmark::State& state)
{
    const auto items = static_cast<std::uint32_t>(state.range(0));
    asam::IMCDRequest* request = Shared().Request("Field");
    asam::IMCDRequestParameter* list = request->GetRequestParameters()->GetItemByName("List");
    // A new request already has one item in the field, so 9 are added to reach 10. This happens
    // before the loop and is not timed.
    list->AddItems(items - 1);
    asam::IMCDRequestParameters* children = list->GetParameters();
    LongValueText value = Text("7");
    LongValueText pdu;
    for (auto _ : state) {
        for (std::uint32_t i = 1; i <= children->GetCount(); ++i)
            children->GetItemByIndex(i)->SetValueChecked(&value);
        request->GetPdu(&pdu);
        benchmark::DoNotOptimize(pdu.text[0]);
    }
    // One leading byte and two bytes per item, at two hex digits a byte: 10 items give 2 + 40 = 42
    // digits.
    if (pdu.type != 1 || std::string(pdu.text).size() != 2 + 4 * items)
        state.SkipWithError("unexpected PDU");
    // Counts two parameters per item, so 20 per iteration for 10 items.
    state.SetItemsProcessed(state.iterations() * 2 * items);
}
BENCHMARK(BM_RepeatedFieldRequest)->Arg(10)->Arg(100)->Arg(1000);

// Building the 1,000 items of a repeated field.
void BM_AddThousandItems(benchmark::State& state)
{
    for (auto _ : state) {
        // Needs a new request in every iteration, because added items stay; creating it is
        // therefore part of the measured time.
        asam::IMCDRequest* request = Shared().Request("Field");
        // 999 added to the one item present make 1,000.
        request->GetRequestParameters()->GetItemByName("List")->AddItems(999);
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_AddThousandItems)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
