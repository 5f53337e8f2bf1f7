// Numbers and value records that cross the public interface: object types, error codes,
// severities, and the fixed-size text records that carry single values and lists.
#ifndef MCD_INTERFACE_MCDTYPES_H
#define MCD_INTERFACE_MCDTYPES_H

#include <cstdint>

namespace asam {
namespace mcd {

// Only the numbers are fixed; the enumerator names are ours.
enum MCDObjectType : std::uint32_t {
    eMCDDBLOCATION = 1030,
    eMCDDBDLOGICALLINK = 1032,
    eMCDDBLOGICALLINKS = 1033,
    eMCDDBPROJECT = 1036,
    eMCDDBPROJECTDESCRIPTION = 1037,
    eMCDDBPROJECTDESCRIPTIONS = 1038,
    eMCDDBVEHICLEINFORMATION = 1040,
    eMCDDBVEHICLEINFORMATIONS = 1041,
    eMCDERROR = 1042,
    eMCDEXCEPTION = 1043,
    eMCDPROJECT = 1053,
    eMCDRESULT = 1058,
    eMCDSYSTEM = 1061,
    eMCDDBDIAGCOMPRIMITIVES = 1154,
    eMCDDBFUNCTIONALCLASS = 1160,
    eMCDDBFUNCTIONALCLASSES = 1161,
    eMCDDBPROTOCOLPARAMETER = 1170,
    eMCDDBREQUESTPARAMETER = 1172,
    eMCDDBRESPONSE = 1173,
    eMCDDBRESPONSEPARAMETER = 1174,
    eMCDDBRESPONSEPARAMETERS = 1175,
    eMCDDBRESPONSES = 1176,
    // The runtime responses share their numbers with the database ones.
    eMCDRESPONSE = 1173,
    eMCDRESPONSEPARAMETER = 1174,
    eMCDRESPONSEPARAMETERS = 1175,
    eMCDRESPONSES = 1176,
    eMCDREQUESTPARAMETER = 1194,
    eMCDREQUESTPARAMETERS = 1195,
    eMCDTEXTTABLEELEMENT = 1203,
    eMCDTEXTTABLEELEMENTS = 1204,
    eMCDDBDIAGTROUBLECODE = 1228,
    eMCDDBDIAGTROUBLECODES = 1229,
    eMCDDBUNIT = 1251,
    eMCDDBUNITS = 1252,
    eMCDLOGICALLINKS = 1258,
    eMCDDBDATAPRIMITIVE = 3202,
    eMCDDBREQUEST = 3209,
    eMCDREQUEST = 3210,
    eMCDDBREQUESTPARAMETERS = 3214,
    eMCDDIAGCOMPRIMITIVES = 3222,
    eMCDINTERVAL = 3223,
    eMCDDBDATAPRIMITIVES = 3234,
    eMCDDIAGCOMPRIMITIVE = 3244,
    eMCDDBDIAGCOMPRIMITIVE = 3245,
    eMCDDBPARAMETER = 3246,
    eMCDDBFAULTMEMORIES = 3251,
    eMCDDBFAULTMEMORY = 3252,
    eMCDDLOGICALLINK = 3255,
    eMCDDBPROTOCOLPARAMETERS = 3257,
    eMCDDBPROTOCOLSTACKS = 3459,
    eMCDDBPROTOCOLSTACK = 3460,
    eMCDDBTABLEPARAMETER = 3461,
    eMCDDBTABLEPARAMETERS = 3462,
    eMCDDBTABLE = 3463,
    eMCDDBTABLES = 3464,
    eMCDCONSTRAINT = 3470,
    eMCDSCALECONSTRAINTS = 3471,
    eMCDDBPHYSICALDIMENSION = 3499,
    eMCDAUDIENCE = 3500,
    eMCDDBADDITIONALAUDIENCE = 3501,
    eMCDDBADDITIONALAUDIENCES = 3502,
    eMCDDBECUSTATE = 3506,
    eMCDDBECUSTATES = 3507,
    eMCDDBECUSTATECHART = 3508,
    eMCDDBECUSTATECHARTS = 3509,
    eMCDDBECUSTATETRANSITION = 3514,
    eMCDDBECUSTATETRANSITIONS = 3515,
};

enum MCDErrorCodes : std::uint32_t {
    eRT_INVALID_TYPE = 0xC010,
    eRT_INTERFACE_REMOVED = 0xC013,
    eRT_PARAMETER_OUT_OF_RANGE = 0xC014,
    eRT_INDEX_OUT_OF_RANGE = 0xC01F,
    eRT_NAME_NOT_FOUND = 0xC020,
    eRT_CONSTANT_VALUE = 0xC033,
    eDB_INTERFACE_REMOVED = 0xD065,
    eDB_METHOD_NOT_SUPPORTED = 0xD073,
    eDB_OBJECT_LOCKED = 0xD079,
    eDB_VALUE_NOT_COMPLETE = 0xD093,
    eDB_DATATYPE_NOT_SUPPORTED = 0xD095,
    eDB_NOT_TEXTTABLE = 0xD0A1,
    eDB_INFORMATION_NOT_AVAILABLE = 0xE012,
    eDB_OBJECT_NOT_FOUND = 0xE013,
    eDB_NO_MIN_MAX = 0xE015,
    eDB_NO_DEFAULT_VALUE = 0xE016,
    eDB_CONSISTENCY_CHECK_FAILED = 0xE017,
    eDB_NOT_NUMERICAL = 0xE022,
};

enum MCDSeverity : std::uint32_t {
    eSEV_NONE = 0,
    eSEV_ERROR = 0x803,
};

}  // namespace mcd

// A list of numbered texts: a count and 100 entries of a number and a 256-byte text.
struct A_Values {
    struct Entry {
        std::int32_t value;
        char text[256];
    };
    static constexpr int kCapacity = 100;
    std::int32_t count;
    Entry entries[kCapacity];
};

}  // namespace asam

// One value: a type code and a NUL-terminated text of at most 259 characters.
struct ValueText {
    std::int32_t type;
    char text[260];
};

// One long value: a type code and a NUL-terminated text of at most 9999 characters.
struct LongValueText {
    std::int32_t type;
    char text[10000];
};

// A name slot of the interface (124 characters and the NUL) and a key slot (255 and the NUL).
typedef char NameSlot[125];
typedef char KeySlot[256];

// A list of keys as the client receives it: a count and the caller's array of key slots.
struct KeyList {
    std::int32_t count;
    KeySlot* slots;
};

// A counted array of value records, as the engine fills it.
struct ValueTextArray {
    std::int32_t count;
    ValueText* entries;
};

#endif
