// The module has no code of its own: it is the add-on's subsystem libraries linked whole,
// exporting only GetExportedFuncAddrs and SetImportedFuncAddrs (see exports.map).
