// Decoding of every structured kind over our own fixture: structures, static, dynamic-length,
// end-of-PDU and end-marker fields, multiplexers with cases and a default case, table-selected
// structures, environment data chosen by a trouble code, length keys, terminated strings and
// nesting; each case gives the whole decoded tree.

#include <string>

#include <gtest/gtest.h>

#include "runtime/DecodeFixture.h"

using decodetest::Flat;

namespace {

struct TreeCase {
    const char* service;
    const char* hex;
    const char* tree;  // every parameter, in order, as Flat writes it
    bool error;        // what the response reports
};

class DecodeStructuredTest : public decodetest::DecodeFixture,
                             public ::testing::WithParamInterface<TreeCase> {};

TEST_P(DecodeStructuredTest, DecodesTheWholeTree)
{
    const TreeCase& c = GetParam();
    auto parameters = Decode(c.service, c.hex);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(Flat(parameters.get()), c.tree);
    EXPECT_EQ(ResponseParametersHaveError(parameters.get()), c.error);
}

const TreeCase kTrees[] = {
    {"Simple", "62123405", "SID=62 Id=4660 Level=5", false},
    {"Structure", "6201020A", "SID=62 Values{} Values/A=1 Values/B=2 Tail=10", false},
    {"StaticField", "62010203040506",
     "SID=62 Items{} Items/A_1=1 Items/B_1=2 Items/A_2=3 Items/B_2=4 Items/A_3=5 Items/B_3=6", false},
    {"DynamicField", "62020A0B", "SID=62 List{} List/Item_1=10 List/Item_2=11", false},
    {"DynamicField", "6200", "SID=62 List=", false},
    {"EndOfPduField", "6200010002", "SID=62 Words{} Words/W_1=1 Words/W_2=2", false},
    {"MarkerField", "620102FF", "SID=62 Marked{} Marked/Item_1=1 Marked/Item_2=2", false},
    {"MarkerField", "620102", "SID=62 Marked{} Marked/Item_1=1 Marked/Item_2=2", false},  // the end of the text ends it
    // The ODX 2.0 spelling of the end marker: DATA-OBJECT-PROP-REF with its TERMINATION-VALUE.
    {"MarkerField20", "620102EE", "SID=62 Marked20{} Marked20/Item_1=1 Marked20/Item_2=2", false},
    {"MarkerField20", "6201FF02EE", "SID=62 Marked20{} Marked20/Item_1=1 Marked20/Item_2=255 Marked20/Item_3=2", false},
    {"Multiplexer", "620107", "SID=62 Switched{} Switched/X=7", false},
    {"Multiplexer", "62020102", "SID=62 Switched{} Switched/Y=258", false},
    {"Multiplexer", "620905", "SID=62 Switched{} Switched/Z=5", false},
    {"TableKey", "620107", "SID=62 RowKey=1 RowData{} RowData/P=7", false},
    {"TableKey", "62020102", "SID=62 RowKey=2 RowData{} RowData/Q=258", false},
    {"Environment", "5900001200640708",
     "SID=59 DTC=000012 Env{} Env/Mileage=100 Env/Override=7 Env/Extra=8", false},
    {"Environment", "5900001300C809", "SID=59 DTC=000013 Env{} Env/Mileage=200 Env/Shared=9", false},
    {"EnvironmentList", "590000120064070800001300C809",
     "SID=59 Records{} Records/DTC_1=000012 Records/Env_1{} Records/Env_1/Mileage=100 Records/Env_1/Override=7 "
     "Records/Env_1/Extra=8 Records/DTC_2=000013 Records/Env_2{} Records/Env_2/Mileage=200 Records/Env_2/Shared=9",
     false},
    // Without the parameter its PARAM-SNREF names, the first trouble code filed decides.
    {"LooseEnvironment", "5900001200640708",
     "SID=59 Code=000012 Env{} Env/Mileage=100 Env/Override=7 Env/Extra=8", false},
    {"Nested", "620501020304",
     "SID=62 Outer{} Outer/Head=5 Outer/Inner{} Outer/Inner/A=1 Outer/Inner/B=2 Outer/Items{} Outer/Items/Item_1=3 "
     "Outer/Items/Item_2=4",
     false},
    {"Unplaced", "62010203040506",
     "SID=62 Group{} Group/First{} Group/First/A=1 Group/First/B=2 Group/Second{} Group/Second/A=3 "
     "Group/Second/B=4 Last{} Last/A=5 Last/B=6",
     false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DecodeStructuredTest, ::testing::ValuesIn(kTrees));

}  // namespace
