// Decoding of response texts through the public interface (SetResponseText, GetResponses, then
// every value read): a three-parameter positive response, a 0x19 02 answer with 100 trouble
// codes, and flat responses of 10, 100 and 1,000 four-byte parameters (the last one 4 KB) to show
// the cost per parameter. Two texts that differ in their last digit take turns, so that every
// iteration decodes. Reports responses and parameters per second. The project is generated into a
// store made for the run.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbProject.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDProject.h"
#include "interface/IMCDResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "interface/IMCDResult.h"
#include "interface/IMCDSystem.h"
#include "interface/MCDSystemService.h"
#include "support/TestSupport.h"

namespace {

// Builds a parameter whose coding comes from the data object with the ID in dop. The strings go
// into the XML unescaped, so they must not hold markup characters.
std::string Param(const std::string& name, int byte, const std::string& dop)
{
    return "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>" + name + "</SHORT-NAME><BYTE-POSITION>" + std::to_string(byte) +
           "</BYTE-POSITION><DOP-REF ID-REF=\"" + dop + "\"/></PARAM>";
}

// Builds an 8-bit constant, so value must lie in 0 to 255. It is written in decimal: 0x62 becomes
// 98.
std::string Const(const std::string& name, int byte, int value)
{
    return "<PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>" + name + "</SHORT-NAME><BYTE-POSITION>" +
           std::to_string(byte) + "</BYTE-POSITION><CODED-VALUE>" + std::to_string(value) +
           "</CODED-VALUE><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\">"
           "<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></PARAM>";
}

// The id doubles as the short name. The IDENTICAL category makes the physical value equal to the
// coded one, so no conversion adds to the decoding cost.
std::string Dop(const std::string& id, int bits)
{
    return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + id +
           "</SHORT-NAME><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD><DIAG-CODED-TYPE "
           "BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>" +
           std::to_string(bits) + "</BIT-LENGTH></DIAG-CODED-TYPE><PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/>"
                                  "</DATA-OBJECT-PROP>";
}

// The benchmark project: services Three, Codes, Flat10, Flat100 and Flat1000.
std::string BenchOdx()
{
    // Services and responses belong to different sections of the layer, so they are gathered in
    // two streams and joined below.
    std::ostringstream comms, responses;
    // Adds a service and its own positive response, tied together by the ID PR.<name>. All
    // services share the request RQ, since the benchmark feeds in answers only.
    auto add = [&](const std::string& name, const std::string& params) {
        comms << "<DIAG-SERVICE ID=\"S." << name << "\"><SHORT-NAME>" << name
              << "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\"/><POS-RESPONSE-REFS><POS-RESPONSE-REF ID-REF=\"PR." << name
              << "\"/></POS-RESPONSE-REFS></DIAG-SERVICE>";
        responses << "<POS-RESPONSE ID=\"PR." << name << "\"><SHORT-NAME>" << name << "Answer</SHORT-NAME><PARAMS>"
                  << params << "</PARAMS></POS-RESPONSE>";
    };
    // Four bytes: the constant at 0, Id in bytes 1 and 2, Level in byte 3.
    add("Three", Const("SID", 0, 0x62) + Param("Id", 1, "U16") + Param("Level", 3, "U8"));
    // The field Records starts at byte 3 and repeats its structure to the end of the PDU, with 4
    // bytes a record: a 3-byte code and a status byte.
    add("Codes", Const("SID", 0, 0x59) + Const("Report", 1, 2) + Param("Mask", 2, "U8") + Param("Codes", 3, "Records"));
    // Parameters lie back to back, V0 at byte 0, V1 at byte 4, up to V999 at byte 3996. There is
    // no constant in front, so the response is 4 * n bytes long.
    for (int n : {10, 100, 1000}) {
        std::string params;
        for (int i = 0; i < n; ++i)
            params += Param("V" + std::to_string(i), i * 4, "U32");
        add("Flat" + std::to_string(n), params);
    }
    // DTCS stays empty, so no trouble code in the answers matches a listed one. The IDs used by
    // Param and the field must agree with those defined here.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<ODX MODEL-VERSION=\"2.2.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                       "<DIAG-LAYER-CONTAINER ID=\"DLC\"><SHORT-NAME>Bench</SHORT-NAME><BASE-VARIANTS>"
                       "<BASE-VARIANT ID=\"BV\"><SHORT-NAME>Bench</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>"
                       "<DTC-DOPS><DTC-DOP ID=\"Dtc\"><SHORT-NAME>Dtc</SHORT-NAME><DIAG-CODED-TYPE "
                       "BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>24</BIT-LENGTH>"
                       "</DIAG-CODED-TYPE><PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/><COMPU-METHOD><CATEGORY>"
                       "IDENTICAL</CATEGORY></COMPU-METHOD><DTCS/></DTC-DOP></DTC-DOPS><DATA-OBJECT-PROPS>") +
           Dop("U8", 8) + Dop("U16", 16) + Dop("U32", 32) +
           "</DATA-OBJECT-PROPS><STRUCTURES><STRUCTURE ID=\"Record\"><SHORT-NAME>Record</SHORT-NAME><PARAMS>" +
           Param("Code", 0, "Dtc") + Param("Status", 3, "U8") +
           "</PARAMS></STRUCTURE></STRUCTURES><END-OF-PDU-FIELDS><END-OF-PDU-FIELD ID=\"Records\"><SHORT-NAME>"
           "Records</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"Record\"/></END-OF-PDU-FIELD></END-OF-PDU-FIELDS>"
           "</DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS>" +
           comms.str() +
           "</DIAG-COMMS><REQUESTS><REQUEST ID=\"RQ\"><SHORT-NAME>RQ</SHORT-NAME><PARAMS>" + Const("SID", 0, 0x22) +
           "</PARAMS></REQUEST></REQUESTS><POS-RESPONSES>" + responses.str() +
           "</POS-RESPONSES></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}

// Holds the generated store, the selected project's link and the working directory for the whole
// run.
struct BenchProject {
    testsupport::ScopedTempDir store;
    // Declared after store and so destroyed before it: the directory guard goes before the folder
    // it refers to. A pointer, so that it can be made after the files are written.
    std::unique_ptr<testsupport::ScopedCurrentDir> inStore;
    asam::IMCDDbDLogicalLink* dbLink = nullptr;
    asam::IMCDDLogicalLink* link = nullptr;

    BenchProject()
    {
        // The order matters: configuration and project have to be on disk before the working
        // directory changes and the project is selected by name.
        testsupport::WriteFile(store.Path() / "ConfigFile" / "ProjConfig.xml", testsupport::ProjConfigXml("", ""));
        testsupport::AddProject(store.Path(), "Bench", ".odx-d", BenchOdx());
        inStore.reset(new testsupport::ScopedCurrentDir(store.Path()));
        asam::IMCDProject* project = GetMCDSystemService()->SelectProjectByName("Bench");
        dbLink = project->GetDbProject()->GetDbVehicleInformations()->GetItemByIndex(1)->GetDbLogicalLinks()->GetItemByName(
            "LL_Bench");
        link = project->GetLogicalLinks()->AddByDbObject(dbLink);
    }

    // Adds a new primitive to the link on each call, so callers fetch it once, ahead of their
    // timed loop.
    asam::IMCDDiagComPrimitive* Primitive(const std::string& service)
    {
        return link->GetDiagComPrimitives()->AddByDbObject(
            dbLink->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName(service));
    }
};

// Built at the first call and then shared, so the project is generated and selected once for all
// benchmarks here. Decode calls this before its loop, which keeps the set-up out of the times.
BenchProject& Project()
{
    static BenchProject project;
    return project;
}

// Reads every value below the collection; answers the number of parameters read.
std::int64_t ReadAll(asam::IMCDResponseParameters* parameters)
{
    // Counts depth first; a parameter with children counts as well as each of its children.
    std::int64_t read = 0;
    // A null collection is treated as an empty one, which also ends the recursion at parameters
    // without children.
    const std::uint32_t count = parameters ? parameters->GetCount() : 0;
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDResponseParameter* parameter = parameters->GetItemByIndex(i);
        LongValueText value;
        parameter->GetValue(&value);
        // Marks the text as used, so the compiler cannot discard the read.
        benchmark::DoNotOptimize(value.text[0]);
        ++read;
        read += ReadAll(parameter->GetParameters());
    }
    return read;
}

// The hex text must not be empty, because its last digit is replaced to make the second text.
void Decode(benchmark::State& state, const std::string& service, const std::string& hex)
{
    asam::IMCDDiagComPrimitive* primitive = Project().Primitive(service);
    // The last digit becomes 0, or 1 if it was 0: 62123405 is paired with 62123400, so Level
    // alternates between 5 and 0. The length stays the same, and so does the work.
    const std::string texts[2] = {hex, hex.substr(0, hex.size() - 1) + (hex.back() == '0' ? '1' : '0')};
    std::int64_t parameters = 0;
    std::size_t turn = 0;
    for (auto _ : state) {
        // The index flips before it is used, so the first iteration takes texts[1], the next
        // texts[0], and no text is set twice in a row within the loop.
        asam::IMCDResponses* responses = primitive->SetResponseText(texts[turn ^= 1])->GetResponses();
        for (std::uint32_t i = 1; i <= responses->GetCount(); ++i) {
            asam::IMCDResponse* response = responses->GetItemByIndex(i);
            parameters += ReadAll(response->GetResponseParameters());
            benchmark::DoNotOptimize(response->HasError());
        }
    }
    // The totals of all iterations are passed in; kIsRate divides them by the measured time.
    state.counters["responses/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["parameters/s"] = benchmark::Counter(static_cast<double>(parameters), benchmark::Counter::kIsRate);
}

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The constant 0x62, then Id 0x1234 (4660), then Level 5.
void ThreeParameters(benchmark::State& state) { Decode(state, "Three", "62123405"); }
// The answer is 3 + 100 * 4 = 403 bytes: the two constants and the mask, then records of code
// 123456 with status 08.
void HundredTroubleCodes(benchmark::State& state) { Decode(state, "Codes", "5902FF" + Repeat("12345608", 100)); }
// For n = 1000 the text has 8,000 hex digits, which is 4,000 bytes and fills V0 to V999 exactly.
void FlatParameters(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Decode(state, "Flat" + std::to_string(n), Repeat("01020304", n));
}

}  // namespace

BENCHMARK(ThreeParameters);
BENCHMARK(HundredTroubleCodes);
// The sizes must be among those BenchOdx generates, as the service is looked up by the name Flat
// plus the number.
BENCHMARK(FlatParameters)->Arg(10)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
