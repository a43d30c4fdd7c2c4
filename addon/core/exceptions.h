// The exceptions that cross subsystem borders (the Archi_exception family, shown to the
// user in the internal-error dialog) and the value errors that the geometry kernel and
// the user-input operations throw and catch among themselves.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace Archi_frame {

// Does not derive from std::exception, so a handler for that type lets it pass; fault_details
// names both types for this reason. Catch it by const reference: the derived classes differ only
// in the details text they compose, so one handler for the base serves them all.
class Archi_exception {
public:
    Archi_exception() = default;
    Archi_exception(std::string message, std::string details)
        : message_(std::move(message)), details_(std::move(details)) {}
    // The code stays 0 unless this constructor is used. se_translator passes an unsigned fault
    // code cast to signed, so 0xC0000005 is read back as -1073741819.
    Archi_exception(std::string message, std::string details, std::int32_t code)
        : code_(code), message_(std::move(message)), details_(std::move(details)) {}
    Archi_exception(const Archi_exception&) = default;
    Archi_exception& operator=(const Archi_exception&) = default;
    virtual ~Archi_exception() = default;

    std::int32_t code() const { return code_; }
    std::string message() const { return message_; }
    std::string details() const { return details_; }

protected:
    // A lone string is the details, not the message. The derived classes below come through here,
    // so their message() is empty and their code() is 0; fault_details reads only details().
    explicit Archi_exception(std::string details) : details_(std::move(details)) {}

private:
    std::int32_t code_ = 0;
    std::string message_;
    std::string details_;
};

namespace detail {
// Puts two spaces between the sentence and the raiser's class name, so the sentence must bring its
// own full stop.
inline std::string raised_by(const char* sentence, const std::string& raiser) {
    return std::string(sentence) + "  " + "Error rasied by class " + raiser + ".";
}
}  // namespace detail

class Archi_except_param : public Archi_exception {
public:
    Archi_except_param() = default;
    Archi_except_param(const std::string& parameter, const std::string& type, const std::string& part)
        : Archi_exception("Attempt to access missing parameter in library part '" + part +
                          "'.\nThe missing parameter is '" + parameter + "', of type " + type + ".") {}
};

class Archi_except_badindex : public Archi_exception {
public:
    Archi_except_badindex() : Archi_exception(std::string("Attempt to use invalid array index.")) {}
    // The argument is the name of the raising class, not a message; the same holds for the
    // one-string constructors of the classes below.
    explicit Archi_except_badindex(const std::string& raiser)
        : Archi_exception(detail::raised_by("Attempt to use invalid array index.", raiser)) {}
};

class Archi_except_std : public Archi_exception {
public:
    Archi_except_std() : Archi_exception(std::string("Error reported in standard template library.")) {}
    // Copies the what() text into the details, so nothing here depends on the standard exception
    // once construction is done.
    explicit Archi_except_std(const std::exception& e) : Archi_exception(compose(e)) {}

private:
    // Static because it runs while the base is being initialised, before this object's own part
    // exists. A null or empty what() gives the plain sentence; a what() of "bad" gives the
    // sentence with a colon, three spaces and "bad".
    static std::string compose(const std::exception& e) {
        const char* what = e.what();
        if (what && *what) return std::string("Error reported in standard template library:") + "   " + what;
        return "Error reported in standard template library.";
    }
};

class Archi_except_geo : public Archi_exception {
public:
    Archi_except_geo() : Archi_exception(std::string("Invalid geometry operation.")) {}
    explicit Archi_except_geo(const std::string& raiser)
        : Archi_exception(detail::raised_by("Invalid geometry operation.", raiser)) {}
};

class Archi_missing_attribute : public Archi_exception {
public:
    Archi_missing_attribute() : Archi_exception(std::string("Missing attribute.")) {}
    explicit Archi_missing_attribute(const std::string& raiser)
        : Archi_exception(detail::raised_by("Missing attribute.", raiser)) {}
};

class Archi_bad_cast : public Archi_exception {
public:
    Archi_bad_cast() : Archi_exception(std::string("Bad Cast.")) {}
    explicit Archi_bad_cast(const std::string& raiser) : Archi_exception(detail::raised_by("Bad Cast.", raiser)) {}
};

class Archi_bad_oledb_cast : public Archi_exception {
public:
    Archi_bad_oledb_cast() : Archi_exception(std::string("Bad OLEDB Cast.")) {}
    Archi_bad_oledb_cast(const std::string& raiser, const std::string& field)
        : Archi_exception("Bad OLEDB Cast. Error rasied by class " + raiser + ", in field '" + field + "'.") {}
};

}  // namespace Archi_frame

// Value errors: no data, caught by type, not Archi_exceptions.
struct Archi_err {};
// Matches neither Archi_exception nor std::exception, so if it escaped into run_reporting_faults
// it would be reported with no_error_information. Code that lets a user abort has to catch it
// before that.
struct User_abort_err : Archi_err {};

namespace Archi_frame {
struct Geometry_err : ::Archi_err {};
// A handler for Geometry_err also takes this type and No_intersect_err, but not User_abort_err; a
// handler for one of the two must therefore stand before the one for Geometry_err.
struct Bad_line : Geometry_err {};
struct No_intersect_err : Geometry_err {};
}  // namespace Archi_frame
