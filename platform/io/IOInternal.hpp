// Internals shared by the input-output layer's sources (not part of its interface).
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/io/IOBase.hpp"

namespace IO::detail {

// A file-system error as one of the layer's result codes.
GSErrCode FromErrorCode(const std::error_code& ec);
GSErrCode FromErrno(int error);

// Type information kept beside the data, by native path, for the life of the process.
void GetTypeInfo(const std::string& native, UInt32* type, UInt32* creator);
void SetTypeInfo(const std::string& native, UInt32 type, UInt32 creator);
void ForgetTypeInfo(const std::string& native);

}  // namespace IO::detail
