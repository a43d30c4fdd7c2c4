// Four-character codes and host error codes shared by the add-on and the host.
#pragma once
#include <cstdint>

namespace api {

using GSErrCode = std::int32_t;

// A four-character code: first letter in the highest byte ('ISSG' is 0x49535347).
constexpr std::uint32_t fourcc(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

namespace err {
constexpr GSErrCode NoError = 0;
constexpr GSErrCode TableMissing = GSErrCode(0x81060001);      // entry called before the table arrived
constexpr GSErrCode Cancelled = GSErrCode(0x81060003);         // user cancelled (progress 'CANC')
constexpr GSErrCode NullIndexHandle = GSErrCode(0x81060068);   // null index-handle output
constexpr GSErrCode LibpartNotFound = GSErrCode(0x810600CC);   // library-part search found nothing
constexpr GSErrCode LibpartExists = GSErrCode(0x810600CD);     // a loaded part carries the name (library-part writing)
constexpr GSErrCode SelectionRecordsLimited = GSErrCode(0x810600CE);  // selection get: records valid all the same
constexpr GSErrCode AcceptedD2 = GSErrCode(0x810600D2);        // accepted as success where noted
constexpr GSErrCode AcceptedTwelveE = GSErrCode(0x8106012E);   // accepted as success where noted
constexpr GSErrCode OwnLocationFailed = GSErrCode(0x81060385); // own location not available
constexpr GSErrCode FunctionMissing = GSErrCode(0x81060387);   // empty slot of the function table
constexpr GSErrCode BadParameter = GSErrCode(0x81060002);      // host refused a malformed request
constexpr GSErrCode BadIndex = GSErrCode(0x81060004);          // no such element/attribute/part
constexpr GSErrCode NeedsUndoScope = GSErrCode(0x81060130);    // a write of the project with no undo step open
constexpr GSErrCode FileNotFound = GSErrCode(0x81010100);      // InputOutput: entry does not exist
constexpr GSErrCode FolderExists = GSErrCode(0x81010206);      // InputOutput: folder already exists
constexpr GSErrCode FileNotOpened = -7003;                     // InputOutput: file not opened
constexpr GSErrCode UuidLocalOnly = 1824;                      // RPC_S_UUID_LOCAL_ONLY
}  // namespace err

// Codes the core passes to the dispatcher services.
namespace code {
constexpr std::uint32_t EDIT = fourcc("EDIT");
constexpr std::uint32_t ISSG = fourcc("ISSG");
constexpr std::uint32_t SUSP = fourcc("SUSP");
constexpr std::uint32_t PROJ = fourcc("PROJ");
constexpr std::uint32_t SHAR = fourcc("SHAR");
constexpr std::uint32_t GDOP = fourcc("GDOP");
constexpr std::uint32_t CDOP = fourcc("CDOP");
constexpr std::uint32_t GLIB = fourcc("GLIB");
constexpr std::uint32_t GSTO = fourcc("GSTO");
constexpr std::uint32_t CSTO = fourcc("CSTO");
constexpr std::uint32_t GCLC = fourcc("GCLC");
constexpr std::uint32_t CCLC = fourcc("CCLC");
constexpr std::uint32_t GPRF = fourcc("GPRF");
constexpr std::uint32_t GMIF = fourcc("GMIF");
constexpr std::uint32_t SMIF = fourcc("SMIF");
constexpr std::uint32_t GMIT = fourcc("GMIT");
constexpr std::uint32_t SMIT = fourcc("SMIT");
constexpr std::uint32_t IPWD = fourcc("IPWD");
constexpr std::uint32_t SPRP = fourcc("SPRP");
constexpr std::uint32_t IPRV = fourcc("IPRV");
constexpr std::uint32_t CANC = fourcc("CANC");
constexpr std::uint32_t CPWD = fourcc("CPWD");
constexpr std::uint32_t IPOI = fourcc("IPOI");
constexpr std::uint32_t ILIN = fourcc("ILIN");
constexpr std::uint32_t IARC = fourcc("IARC");
constexpr std::uint32_t IPOL = fourcc("IPOL");
constexpr std::uint32_t SUCC = fourcc("SUCC");
constexpr std::uint32_t OBJS = fourcc("OBJS");  // the object settings dialog (api/object_records.h)
constexpr std::uint32_t NTOE = fourcc("NTOE");
constexpr std::uint32_t NTOC = fourcc("NTOC");  // neighbour record -> its coordinate (api/drafting_records.h)
constexpr std::uint32_t CPIC = fourcc("CPIC");
constexpr std::uint32_t OPAR = fourcc("OPAR");
constexpr std::uint32_t GPAR = fourcc("GPAR");
constexpr std::uint32_t CHGP = fourcc("CHGP");
constexpr std::uint32_t CPAR = fourcc("CPAR");
constexpr std::uint32_t COMP = fourcc("COMP");
constexpr std::uint32_t CLST = fourcc("CLST");
constexpr std::uint32_t OWLP = fourcc("OWLP");
constexpr std::uint32_t PARD = fourcc("PARD");
constexpr std::uint32_t PRNT = fourcc("PRNT");
constexpr std::uint32_t RBLD = fourcc("RBLD");
constexpr std::uint32_t RBDB = fourcc("RBDB");
constexpr std::uint32_t GDAT = fourcc("GDAT");
constexpr std::uint32_t DDAT = fourcc("DDAT");  // p1 = database info: deletes that database and its elements
constexpr std::uint32_t CDAT = fourcc("CDAT");
constexpr std::uint32_t GWIN = fourcc("GWIN");
constexpr std::uint32_t GDLN = fourcc("GDLN");  // p1 = placed drawing GUID, p2 = drawing link out (api/drafting_records.h)
constexpr std::uint32_t STVS = fourcc("STVS");
constexpr std::uint32_t GIFF = fourcc("GIFF");
// Element tool codes (slot 130).
constexpr std::uint32_t LOCK = fourcc("LOCK");
constexpr std::uint32_t ULCK = fourcc("ULCK");
// Database dispatcher (62) codes of the element model.
constexpr std::uint32_t GSCL = fourcc("GSCL");  // p1 = double* drawing scale out
constexpr std::uint32_t CDRS = fourcc("CDRS");  // p1 = const double* drawing scale
constexpr std::uint32_t POLY = fourcc("POLY");  // p1 = a wall record at its block +296, p2 = memo out: the plan outline
constexpr std::uint32_t SZOM = fourcc("SZOM");  // p1 = null (zoom to the content) or 4 doubles (min x, min y, max x, max y)
constexpr std::uint32_t GZOM = fourcc("GZOM");  // p1 = 4 doubles out
constexpr std::uint32_t GD3D = fourcc("GD3D");  // database ids: p1 = GSHandle* of 8-byte ids out
constexpr std::uint32_t GDDI = fourcc("GDDI");
constexpr std::uint32_t GEDI = fourcc("GEDI");
constexpr std::uint32_t GIED = fourcc("GIED");
constexpr std::uint32_t GSDI = fourcc("GSDI");
constexpr std::uint32_t GLDI = fourcc("GLDI");
constexpr std::uint32_t GMDI = fourcc("GMDI");
constexpr std::uint32_t GWDI = fourcc("GWDI");
// Automate dispatcher (61) codes of the element model.
constexpr std::uint32_t CHWD = fourcc("CHWD");  // p1 = 1600-byte database info of the window to show
constexpr std::uint32_t DOOM = fourcc("DOOM");  // no arguments
// Action transformation codes (service 219).
constexpr std::uint32_t DRAG = fourcc("DRAG");
constexpr std::uint32_t ROTZ = fourcc("ROTZ");
constexpr std::uint32_t MIRR = fourcc("MIRR");
constexpr std::uint32_t ELEV = fourcc("ELEV");
constexpr std::uint32_t STRE = fourcc("STRE");
constexpr std::uint32_t VSTR = fourcc("VSTR");
constexpr std::uint32_t RSIZ = fourcc("RSIZ");
constexpr std::uint32_t PHST = fourcc("PHST");
constexpr std::uint32_t PDST = fourcc("PDST");
constexpr std::uint32_t GENE = fourcc("GENE");
}  // namespace code

// Project event codes delivered to the project-event handler.
namespace project_event {
constexpr std::uint32_t New = 1;
constexpr std::uint32_t NewAndReset = 2;
constexpr std::uint32_t Open = 4;           // a project was opened
constexpr std::uint32_t PreSave = 8;        // the project is about to be saved
constexpr std::uint32_t Closed = 32;        // the project is gone: the add-on drops its context
constexpr std::uint32_t Quit = 64;          // the host quits
constexpr std::uint32_t WindowChanged = 0x80000;  // the window in front changed: after each effective
                                                 // switch, and after an open once the plan is in front
// The parameter of WindowChanged when undo or redo brought the window back with the step
// it put back (0 for every other switch): the project is then as that step found or left it.
constexpr std::int32_t WindowBroughtBackByUndo = 1;
}  // namespace project_event

}  // namespace api
