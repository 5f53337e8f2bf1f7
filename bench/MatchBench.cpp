// Matching through the facade: one parameter of a typical width without a computation method and
// with an identical, a linear and a text-table one, and the decoding loop of a response of many
// parameters (each placed from the records filed before it, each filed with the mediator) for
// 4-byte to 4 KB PDUs. Items are parameters.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "coding/MatchFacade.h"
#include "support/FakeConstraintEngine.h"
#include "tests/coding/MatchTestSupport.h"

namespace {

using matchtest::DataObject;

const std::string kUInt16 = "xsi:type=\"STANDARD-LENGTH-TYPE\" BASE-DATA-TYPE=\"A_UINT32\"";

const std::string kIdentical = "<CATEGORY>IDENTICAL</CATEGORY>";
const std::string kLinear = "<CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                            "<LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>65535</UPPER-LIMIT>"
                            "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>-40</V><V>2</V></COMPU-NUMERATOR>"
                            "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS>"
                            "</COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>";
const std::string kTextTable = "<CATEGORY>TEXTTABLE</CATEGORY>";

// An engine parameter that answers from its fields without the fake's call bookkeeping, as the
// engine answers from the facts it read once.
class QuietParameter : public matchtest::XmlParameter {
public:
    using XmlParameter::XmlParameter;
    std::int32_t GetBitLength() override { return bitLength; }
    std::int32_t GetDecimalPlaces() override { return decimalPlaces; }
    std::int32_t GetRadix() override { return radix; }
    std::uint32_t GetDataType() override { return dataType; }
    std::uint32_t GetParameterType() override { return parameterType; }
    OdxElementNode* GetXmlElement() override { return document ? document->RootElement() : nullptr; }
    OdxConstraintElement* GetInternalConstraint() override { return internalConstraint; }
    OdxIndexedList* GetTextTableElementList() override { return textTable; }
};

// A database parameter over a quiet engine parameter.
struct BenchParameter {
    explicit BenchParameter(CDataMediator& mediator) : element("Value")
    {
        parameter.SetEngineElement(&element);
        parameter.SetContext(&mediator);
    }
    QuietParameter element;
    CMCDDbParameter parameter;
};

// A text table of eight entries 0..7, "state 0" to "state 7".
struct TextTable {
    testsupport::constraintengine::FakeIndexedList list;
    std::vector<std::unique_ptr<testsupport::constraintengine::FakeInterval>> intervals;
    TextTable()
    {
        using namespace testsupport::constraintengine;
        for (int i = 0; i < 8; ++i) {
            intervals.push_back(std::make_unique<FakeInterval>());
            intervals.back()->lower = MakeValueText(5, std::to_string(i));
            intervals.back()->upper = MakeValueText(5, std::to_string(i));
            list.Add<FakeTextTableElement>("state " + std::to_string(i))->interval = intervals.back().get();
        }
    }
};

void MatchOne(benchmark::State& state, const std::string& compu, bool textTable)
{
    CDataMediator mediator;
    BenchParameter value(mediator);
    value.element.SetDataObject(DataObject(kUInt16, "", compu, "A_UINT32"));
    value.element.bitLength = 16;
    TextTable table;
    if (textTable) {
        value.element.textTable = &table.list;
        value.element.dataType = 18;
    }
    MatchParamInfo first;
    first.ID = 1;
    first.matchLen = 8;
    first.IsMatched = 1;
    mediator.StoreValueRecord("bench", first, false);
    MatchParamInfo record = matchtest::RecordFor("620005", "bench");
    record.ID = 2;
    record.StartBytePos = 1;
    record.StartBitPos = 0;
    {
        CFacadeMatchParamMeth facade(&value.parameter, &mediator, record);
        if (!facade.Match()) {
            state.SkipWithError("the parameter does not match");
            return;
        }
    }
    for (auto _ : state) {
        CFacadeMatchParamMeth facade(&value.parameter, &mediator, record);
        benchmark::DoNotOptimize(facade.Match());
        benchmark::DoNotOptimize(facade.Record().Phy.size());
    }
    state.SetItemsProcessed(state.iterations());
}

// A response of n 32-bit values after a one-byte SID: 4n + 1 bytes.
void MatchResponse(benchmark::State& state)
{
    const std::int32_t n = static_cast<std::int32_t>(state.range(0));
    CDataMediator mediator;
    BenchParameter value(mediator);
    value.element.SetDataObject(DataObject(kUInt16, "", kIdentical, "A_UINT32"));
    value.element.bitLength = 32;
    std::string pdu = "62";
    for (std::int32_t i = 0; i < n; ++i)
        pdu += "0102A0F0";
    MatchParamInfo record = matchtest::RecordFor(pdu, "bench");
    MatchParamInfo sid = record;
    sid.ID = 1;
    sid.matchLen = 8;
    sid.IsMatched = 1;
    for (auto _ : state) {
        mediator.RemoveValueTable("bench");
        mediator.StoreValueRecord("bench", sid, false);
        for (std::int32_t i = 0; i < n; ++i) {
            record.ID = i + 2;
            record.StartBytePos = 1 + 4 * i;
            record.StartBitPos = 0;
            CFacadeMatchParamMeth facade(&value.parameter, &mediator, record);
            facade.Match();
            mediator.StoreValueRecord("bench", facade.TakeRecord(), false);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK_CAPTURE(MatchOne, nomethod, std::string(), false);
BENCHMARK_CAPTURE(MatchOne, identical, kIdentical, false);
BENCHMARK_CAPTURE(MatchOne, linear, kLinear, false);
BENCHMARK_CAPTURE(MatchOne, texttable, kTextTable, true);
BENCHMARK(MatchResponse)->Arg(1)->Arg(10)->Arg(1000);

BENCHMARK_MAIN();
