// The add-on's own library parts and the GDL parameters that the framing code reads and
// writes on them: each part's name, and for each parameter its name, the type the part
// declares it with, the accessor the code uses and the shape the part declares. Code names
// a part or a parameter through these constants; the part definitions of the simulated
// host (host/parts) are checked against the tables, so every name here is one the parts
// carry, with that type and shape.
#pragma once
#include <cstdint>
#include <span>

#include "library/library.h"
#include "library/parameter.h"

namespace part_names {

// GDL parameter types by the host's type codes.
enum class gdl_type : std::uint32_t {
    // The host's own type codes are taken over as the values, so a type code read from a parameter
    // can be cast to this enum and compared directly. The right-hand sides have to be compile-time
    // constants that fit in 32 unsigned bits, otherwise the enum does not compile.
    integer = Archi_frame::Archi_int_parameter::type_id,
    // A length is a type of its own beside the plain real. The tables use it for sizes, positions
    // and outline coordinates, and keep real for numbers such as the font sizes of the cutting
    // list.
    length = Archi_frame::Archi_length_parameter::type_id,
    // Directions and junction angles carry this type, and the tables pair it with the angle
    // accessor each time, although a real access would also take it.
    angle = Archi_frame::Archi_angle_parameter::type_id,
    real = Archi_frame::Archi_real_parameter::type_id,
    // Materials, fills and pens have no accessor of their own. Their rows keep the exact declared
    // type here but name accessor::integer, so a check of the type and a choice of the read call
    // must use different fields of the row.
    material = Archi_frame::Archi_material_parameter::type_id,
    // The host class speaks of a pattern where the tables say fill; both names stand for the same
    // type code.
    fill = Archi_frame::Archi_pattern_parameter::type_id,
    pen = Archi_frame::Archi_pen_parameter::type_id,
    string = Archi_frame::Archi_string_parameter::type_id,
    // Boolean and integer are distinct declared types with distinct accessors, so a parameter that
    // sounds like a switch may still be an integer. "doNotFrame" and "WF_UpdateAll" are such
    // cases, and their rows say integer.
    boolean = Archi_frame::Archi_bool_parameter::type_id,
};

// The typed accessor of the parameter memo through which the code reads and writes a
// parameter: a real access takes lengths and angles too, an integer access pens, fills and
// materials.
enum class accessor { string, length, real, angle, integer, boolean };

// One row of a part's parameter table. The rows are filled by position, so the order of the fields
// here is part of every table: swapping the two shape numbers of a row would still compile, and
// would turn one row of eight values into eight rows of one. Keep any new field at the end or
// revise each table.
struct parameter_spec {
    const char* name;
    gdl_type type;
    accessor used_as;
    // The declared shape: rows x columns of an array, 0 x 0 for a single value. An array that
    // the code resizes or grows starts with the rows it needs before its first write.
    std::int32_t rows;
    // Zero goes with zero: a row gives either both numbers as 0 or both as at least 1. "nPanels"
    // is 0 x 0, a single value, while "panelTypeIndex" is 1 x 1, an array that happens to start
    // with one cell. Code that treats 1 x 1 as a single value would mistake one for the other.
    std::int32_t columns;
};

// Describes a whole part by pointing at data kept elsewhere. It owns nothing: the name, the parent
// id and the span all refer to constants in this header, which live for the whole run, so copies
// of a row stay valid. A row built over a temporary table would be left dangling.
struct part_spec {
    const char* name;
    // Needed because the parts are not all objects: the label part is declared as a label. Code
    // that loads or looks up a part from this row has to pass the type on instead of assuming an
    // object.
    std::uint32_t type;     // host library-part type (Archi_library::type_object, type_label)
    const char* parent_id;  // null: the host's own subtype of that type (Archi_library::kind_id)
    std::span<const parameter_spec> parameters;
};

// The unique id of the subtype from which frame parts derive. An object is a frame when its
// library part's parent id, upper-cased, is this id.
inline constexpr char wall_frame_subtype_id[] =
    "{88CACAA5-FCA9-4267-8788-D8C36ACA74B6}-{46838B91-F26E-462B-B60E-99AFAA26FBA2}";

// A frame's "cuttingList" may give this name, in any letter case, for the standard cutting
// list part.
inline constexpr char standard_cutting_list_alias[] = "frame cutting list";

namespace frame {

// This name finds the standard frame part, but it is not the test for being a frame. That test
// goes by the parent subtype's id, so a part with another name that derives from the same subtype
// counts as a frame too.
inline constexpr char part[] = "Tarnwick Wall Frame";

// Size
inline constexpr char a[] = "A";
inline constexpr char b[] = "B";
// Among the parts here, the frame and the framing member declare this third size, while the
// cutting list, label, marker and truck parts have only A and B. Code that sizes any part alike
// must not assume that it is there.
inline constexpr char zzyzx[] = "ZZYZX";

// Wall and composite
inline constexpr char flip[] = "flip";
// The constant follows the C++ naming and the string follows the part's script. The constant can
// be renamed freely; the string has to stay as the part declares it, or the lookup by name no
// longer matches.
inline constexpr char composite_flipped[] = "compositeFlipped";
// A GUID is held as text in a string parameter, as are the composite, junction, opening, member
// and panel ones. Code has to convert between the text and the host's binary form at this border.
inline constexpr char wall_guid[] = "wallGuid";
inline constexpr char wall_radius[] = "wall_radius";
inline constexpr char composite_name[] = "compositeName";
inline constexpr char composite_guid[] = "compositeGUID";
inline constexpr char get_values[] = "getValues";
// An integer, not a boolean, although the name reads like a yes or no. Use the integer accessor,
// and do not assume that 1 is the only value other than 0.
inline constexpr char do_not_frame[] = "doNotFrame";
// Also an integer in spite of its flag-like name, in contrast to "frameOutOfDate" next to it,
// which is a true boolean.
inline constexpr char wf_update_all[] = "WF_UpdateAll";
// Separate from "ElevationOutOfDate" below. That flag asks for the elevation drawing to be
// rebuilt; setting or clearing one of the two does nothing to the other, so code that changes a
// frame has to consider both.
inline constexpr char frame_out_of_date[] = "frameOutOfDate";

// Wall outline
inline constexpr char wall_polygon[] = "wallPolygon";
// Two integers in one row, where the outline count of a frame element is a single column. The
// panels' "panelPolygonN" has two columns as well, so code shared between outlines must take the
// column count from the table.
inline constexpr char wall_polygon_n[] = "wallPolygonN";
inline constexpr char perimeter_array[] = "perimeter_array";

// Junctions along the frame
inline constexpr char junction_guid[] = "junctionGuid";
// Text, lengths, integers and angles of a junction sit in separate arrays because a GDL array
// holds one type. The row number is what ties them together: row 3 of this array and row 3 of
// "junction_len" belong to the same junction, so a row removed from one must be removed from all.
inline constexpr char junction_str[] = "junction_str";
inline constexpr char junction_len[] = "junction_len";
inline constexpr char junction_int[] = "junction_int";
inline constexpr char junction_ang[] = "junction_ang";
// Declared boolean, so it can hold a yes or no but not the number of a first row. It is left out
// of junction_arrays along with the other per-skin values, and a resize that walks that list does
// not touch it.
inline constexpr char junction_skin_start[] = "junctionSkinStart";
// The one skin-related array in junction_arrays, since it has a value per junction while its
// neighbours have values per skin. With 4 junctions it needs 4 rows, however many skins those
// junctions carry.
inline constexpr char junction_skin_n[] = "junctionSkinN";
inline constexpr char junction_skin_z[] = "junctionSkinZ";
inline constexpr char junction_skin_thick[] = "junctionSkinThick";
inline constexpr char junction_skin_type[] = "junctionSkinType";
inline constexpr char junction_skin_face[] = "junctionSkinFace";
// One column here, but two in the frame's own "skinEndPenetration". The two cannot be copied cell
// for cell.
inline constexpr char junction_skin_end_penetration[] = "junctionSkinEndPenetration";
// Resized together to the number of junctions along the frame; the per-skin arrays only grow.
inline constexpr const char* junction_arrays[] = {
    junction_guid, junction_str, junction_len, junction_int, junction_ang, junction_skin_n,
};

// End junctions
inline constexpr char end_junc_guid[] = "endJuncGuid";
inline constexpr char end_junc_str[] = "end_junc_str";
// Three columns, one more than "junction_int" has for the junctions along the frame. Code that
// handles both kinds must not reuse one column count for the other.
inline constexpr char end_junc_int[] = "end_junc_int";
// The only length in these tables that is accessed as a real instead of a length. A real access
// accepts lengths, so the declared type still holds. It also has one column, where "junction_len"
// has two.
inline constexpr char end_junc_len[] = "end_junc_len";
inline constexpr char end_junc_ang[] = "end_junc_ang";
// Each end-junction array is declared with two rows from the start, so writing the start or the
// end needs no resize first. A junction that is missing at one end still has its row, and code has
// to clear that row or old values stay there.
inline constexpr char end_junction_skin_start[] = "endJunctionSkinStart";
inline constexpr char end_junction_skin_n[] = "endJunctionSkinN";
inline constexpr char end_junction_skin_z[] = "endJunctionSkinZ";
inline constexpr char end_junction_skin_thick[] = "endJunctionSkinThick";
inline constexpr char end_junction_skin_type[] = "endJunctionSkinType";
inline constexpr char end_junction_skin_face[] = "endJunctionSkinFace";
inline constexpr char end_junction_skin_end_penetration[] = "endJunctionSkinEndPenetration";
// Written in place by row: row 0 the frame's start, row 1 its end.
inline constexpr const char* end_junction_arrays[] = {
    end_junc_guid, end_junc_str, end_junc_int, end_junc_len, end_junc_ang, end_junction_skin_start,
    end_junction_skin_n, end_junction_skin_z, end_junction_skin_thick, end_junction_skin_type,
    end_junction_skin_face, end_junction_skin_end_penetration,
};

// Openings
inline constexpr char opening_guid[] = "openingGuid";
inline constexpr char opening_str[] = "opening_str";
// The widest set of plain opening lengths: nine columns per row, against three texts in
// "opening_str" and five integers in "opening_int". The column numbers are a layout agreed with
// the part's script, so a new value goes after the existing ones and the table's column count
// changes with it.
inline constexpr char opening_len[] = "opening_len";
inline constexpr char opening_int[] = "opening_int";
inline constexpr char openpoly_int[] = "openpoly_int";
inline constexpr char openpoly_len[] = "openpoly_len";
// Ten lengths per opening, the most columns of any array in the frame's table. It belongs to
// opening_arrays, so its rows stay level with the GUIDs; if it were left out, a frame going from 1
// opening to 3 would have no rows here for the last two.
inline constexpr char opening_extras[] = "openingExtras";
// Resized together to the number of openings.
inline constexpr const char* opening_arrays[] = {
    opening_guid, opening_str, opening_len, opening_int, openpoly_int, openpoly_len, opening_extras,
};

// Skins
inline constexpr char skin_type[] = "skinType";
// A string, like "skinPreset" and unlike the other skin arrays, which hold integers or lengths.
// The skin rows of the junctions have no counterpart to it.
inline constexpr char skin_layer[] = "skinLayer";
// The skin values are read from what the part's script has produced. After a change that affects
// the skins, the script has to have run before these rows can be relied on.
inline constexpr char skin_z[] = "skinZ";
inline constexpr char skin_thick[] = "skinThick";
inline constexpr char skin_face[] = "skinFace";
inline constexpr char skin_end_penetration[] = "skinEndPenetration";
inline constexpr char skin_panel_type_index[] = "skinPanelTypeIndex";
inline constexpr char skin_preset[] = "skinPreset";
inline constexpr char envelope_n[] = "envelopeN";
// The two coordinates are kept in two arrays of the same shape, where the outlines elsewhere put
// them all in one eight-column array. Code that reads an outline cannot be pointed at the envelope
// unchanged.
inline constexpr char envelope_x[] = "envelopeX";
inline constexpr char envelope_y[] = "envelopeY";
// One row per skin, as the part's script leaves them.
inline constexpr const char* skin_arrays[] = {
    skin_type, skin_layer, skin_z, skin_thick, skin_face, skin_end_penetration, skin_panel_type_index,
    skin_preset, envelope_n, envelope_x, envelope_y,
};

// Frame elements
inline constexpr char n_frame_elements[] = "nFrameElements";
inline constexpr char frame_element_name[] = "frameElementName";
// Keeps elements apart from types: the element arrays and the member-type arrays have different
// row counts. Ten elements of two types need ten rows in one group and two in the other, so an
// element's row number must not be used to read "memberWidth".
inline constexpr char frame_element_type_index[] = "frameElementTypeIndex";
inline constexpr char frame_element_purpose[] = "frameElementPurpose";
inline constexpr char frame_element_label[] = "frameElementLabel";
inline constexpr char frame_element_anchor[] = "frameElementAnchor";
inline constexpr char frame_element_flat[] = "frameElementFlat";
inline constexpr char frame_element_length[] = "frameElementLength";
inline constexpr char frame_element_thick[] = "frameElementThick";
inline constexpr char frame_element_mirror_lr[] = "frameElementMirrorLR";
inline constexpr char frame_element_mirror_fb[] = "frameElementMirrorFB";
inline constexpr char frame_element_polygon_n[] = "frameElementPolygonN";
// Starts with eight columns, while "frameElementPolygonS" starts with four. Both are resized by
// rows when elements are added, but an outline that needs more room also needs more columns, and
// then the two have to be widened together in that same proportion.
inline constexpr char frame_element_polygon[] = "frameElementPolygon";
inline constexpr char frame_element_polygon_s[] = "frameElementPolygonS";
inline constexpr char frame_element_position[] = "frameElementPosition";
inline constexpr char frame_element_direction[] = "frameElementDirection";
// Two columns per element, as "frameElementEndType" has. The framing member declares its own pair
// in the same 1 x 2 shape, so one element's row fits one member's row.
inline constexpr char frame_element_extension[] = "frameElementExtension";
inline constexpr char frame_element_end_type[] = "frameElementEndType";
inline constexpr char frame_element_skin[] = "frameElementSkin";
// One row per frame element, resized together when a custom frame is saved.
inline constexpr const char* frame_element_arrays[] = {
    frame_element_name, frame_element_type_index, frame_element_purpose, frame_element_label,
    frame_element_anchor, frame_element_flat, frame_element_length, frame_element_thick,
    frame_element_mirror_lr, frame_element_mirror_fb, frame_element_polygon_n, frame_element_polygon,
    frame_element_polygon_s, frame_element_position, frame_element_direction, frame_element_extension,
    frame_element_end_type, frame_element_skin,
};

// Member types
inline constexpr char member_macro[] = "memberMacro";
inline constexpr char member_preset[] = "memberPreset";
inline constexpr char member_guid[] = "memberGUID";
inline constexpr char member_description[] = "memberDescription";
inline constexpr char member_treatment[] = "memberTreatment";
inline constexpr char member_grade[] = "memberGrade";
inline constexpr char member_width[] = "memberWidth";
inline constexpr char member_thick[] = "memberThick";
// Declared as a material but read and written as an integer, like the section fill that follows.
// The number is an index into the project's attributes, so it has meaning only within that
// project.
inline constexpr char member_material[] = "memberMaterial";
inline constexpr char member_section_fill[] = "memberSectionFill";
inline constexpr char member_composite[] = "memberComposite";
// One row per member type, resized together when a custom frame is saved.
inline constexpr const char* member_type_arrays[] = {
    member_macro, member_preset, member_guid, member_description, member_treatment, member_grade,
    member_width, member_thick, member_material, member_section_fill, member_composite,
};

// Panels
inline constexpr char n_panels[] = "nPanels";
// Does for panels what the type index does for frame elements: panels and panel types have
// separate row counts, and a panel's own row number does not lead to its thickness or fill.
inline constexpr char panel_type_index[] = "panelTypeIndex";
inline constexpr char panel_purpose[] = "panelPurpose";
inline constexpr char panel_position[] = "panelPosition";
inline constexpr char panel_direction[] = "panelDirection";
inline constexpr char panel_length[] = "panelLength";
inline constexpr char panel_width[] = "panelWidth";
// Two columns, where "frameElementPolygonN" has one. Reading only the first column gives just part
// of what the row holds.
inline constexpr char panel_polygon_n[] = "panelPolygonN";
inline constexpr char panel_polygon[] = "panelPolygon";
inline constexpr char panel_polygon_s[] = "panelPolygonS";
inline constexpr char panel_skin[] = "panelSkin";
// One row per panel, resized together when a custom frame is saved.
inline constexpr const char* panel_arrays[] = {
    panel_type_index, panel_purpose, panel_position, panel_direction, panel_length, panel_width,
    panel_polygon_n, panel_polygon, panel_polygon_s, panel_skin,
};

// Panel types
inline constexpr char panel_macro[] = "panelMacro";
inline constexpr char panel_preset[] = "panelPreset";
inline constexpr char panel_guid[] = "panelGUID";
inline constexpr char panel_type_skin_index[] = "panelTypeSkinIndex";
inline constexpr char panel_description[] = "panelDescription";
inline constexpr char panel_treatment[] = "panelTreatment";
inline constexpr char panel_grade[] = "panelGrade";
inline constexpr char panel_material[] = "panelMaterial";
inline constexpr char panel_section_fill[] = "panelSectionFill";
// The fill and the three pens that follow differ in declared type but share the integer accessor.
// A parameter created or checked by type must still tell fill from pen.
inline constexpr char panel_fill[] = "panelFill";
inline constexpr char panel_pen[] = "panelPen";
inline constexpr char panel_fill_pen[] = "panelFillPen";
inline constexpr char panel_bkgd_pen[] = "panelBkgdPen";
inline constexpr char panel_thick[] = "panelThick";
inline constexpr char panel_sheet_length[] = "panelSheetLength";
inline constexpr char panel_sheet_width[] = "panelSheetWidth";
// Part of panel_type_arrays even though it is a boolean, so a resize gives every panel type its
// flag. New rows have to be given a value, as the flag would otherwise be whatever the resize
// leaves there.
inline constexpr char panel_type_used[] = "panelTypeUsed";
// Outside panel_type_arrays, so its row count can differ from the number of panel types. Check the
// array's actual size before reading the label of a given type.
inline constexpr char panel_label[] = "panelLabel";
// One row per panel type, resized together when a custom frame is saved; "panelLabel" is
// left at its size.
inline constexpr const char* panel_type_arrays[] = {
    panel_macro, panel_preset, panel_guid, panel_type_skin_index, panel_description, panel_treatment,
    panel_grade, panel_material, panel_section_fill, panel_fill, panel_pen, panel_fill_pen, panel_bkgd_pen,
    panel_thick, panel_sheet_length, panel_sheet_width, panel_type_used,
};

// Elevation and schedule
inline constexpr char elevation_out_of_date[] = "ElevationOutOfDate";
// Takes precedence over the out-of-date flag: with both set, the elevation is not rebuilt and the
// synchronisation returns false. It also decides whether the frame's element, panel and type
// arrays are resized on saving.
inline constexpr char custom_frame[] = "customFrame";
// Holds the name of the cutting-list part to use, not its contents. Inside this namespace the
// identifier is this parameter; outside it, followed by a double colon, it is the namespace with
// the names of the cutting-list part.
inline constexpr char cutting_list[] = "cuttingList";

// Referencing
inline constexpr char panel_id[] = "panelID";
inline constexpr char wf_exterior[] = "wf_exterior";
inline constexpr char wf_frame_prefix[] = "wf_frame_prefix";

// The table lists the same parameters as the constants above, in the same order, which makes an
// omission easy to spot; the compiler does not report a constant without a row. Example: the row
// for "wallPolygon" gives a length, the length accessor, 1 row and 8 columns. A new parameter
// needs its constant, its row here and, if its rows move with a group, an entry in that group's
// list.
inline constexpr parameter_spec parameters[] = {
    {a, gdl_type::length, accessor::length, 0, 0},
    {b, gdl_type::length, accessor::length, 0, 0},
    {zzyzx, gdl_type::length, accessor::length, 0, 0},
    {flip, gdl_type::boolean, accessor::boolean, 0, 0},
    {composite_flipped, gdl_type::boolean, accessor::boolean, 0, 0},
    {wall_guid, gdl_type::string, accessor::string, 0, 0},
    {wall_radius, gdl_type::length, accessor::length, 0, 0},
    {composite_name, gdl_type::string, accessor::string, 0, 0},
    {composite_guid, gdl_type::string, accessor::string, 0, 0},
    {get_values, gdl_type::boolean, accessor::boolean, 0, 0},
    {do_not_frame, gdl_type::integer, accessor::integer, 0, 0},
    {wf_update_all, gdl_type::integer, accessor::integer, 0, 0},
    {frame_out_of_date, gdl_type::boolean, accessor::boolean, 0, 0},
    {wall_polygon, gdl_type::length, accessor::length, 1, 8},
    {wall_polygon_n, gdl_type::integer, accessor::integer, 1, 2},
    {perimeter_array, gdl_type::length, accessor::length, 1, 2},
    {junction_guid, gdl_type::string, accessor::string, 1, 1},
    {junction_str, gdl_type::string, accessor::string, 1, 2},
    {junction_len, gdl_type::length, accessor::length, 1, 2},
    {junction_int, gdl_type::integer, accessor::integer, 1, 2},
    {junction_ang, gdl_type::angle, accessor::angle, 1, 2},
    {junction_skin_start, gdl_type::boolean, accessor::boolean, 1, 1},
    {junction_skin_n, gdl_type::integer, accessor::integer, 1, 1},
    {junction_skin_z, gdl_type::length, accessor::length, 1, 1},
    {junction_skin_thick, gdl_type::length, accessor::length, 1, 1},
    {junction_skin_type, gdl_type::integer, accessor::integer, 1, 1},
    {junction_skin_face, gdl_type::integer, accessor::integer, 1, 1},
    {junction_skin_end_penetration, gdl_type::integer, accessor::integer, 1, 1},
    {end_junc_guid, gdl_type::string, accessor::string, 2, 1},
    {end_junc_str, gdl_type::string, accessor::string, 2, 2},
    {end_junc_int, gdl_type::integer, accessor::integer, 2, 3},
    {end_junc_len, gdl_type::length, accessor::real, 2, 1},
    {end_junc_ang, gdl_type::angle, accessor::angle, 2, 1},
    {end_junction_skin_start, gdl_type::boolean, accessor::boolean, 2, 1},
    {end_junction_skin_n, gdl_type::integer, accessor::integer, 2, 1},
    {end_junction_skin_z, gdl_type::length, accessor::length, 2, 1},
    {end_junction_skin_thick, gdl_type::length, accessor::length, 2, 1},
    {end_junction_skin_type, gdl_type::integer, accessor::integer, 2, 1},
    {end_junction_skin_face, gdl_type::integer, accessor::integer, 2, 1},
    {end_junction_skin_end_penetration, gdl_type::integer, accessor::integer, 2, 1},
    {opening_guid, gdl_type::string, accessor::string, 1, 1},
    {opening_str, gdl_type::string, accessor::string, 1, 3},
    {opening_len, gdl_type::length, accessor::length, 1, 9},
    {opening_int, gdl_type::integer, accessor::integer, 1, 5},
    {openpoly_int, gdl_type::integer, accessor::integer, 1, 2},
    {openpoly_len, gdl_type::length, accessor::length, 1, 2},
    {opening_extras, gdl_type::length, accessor::length, 1, 10},
    {skin_type, gdl_type::integer, accessor::integer, 1, 1},
    {skin_layer, gdl_type::string, accessor::string, 1, 1},
    {skin_z, gdl_type::length, accessor::length, 1, 1},
    {skin_thick, gdl_type::length, accessor::length, 1, 1},
    {skin_face, gdl_type::integer, accessor::integer, 1, 1},
    {skin_end_penetration, gdl_type::integer, accessor::integer, 1, 2},
    {skin_panel_type_index, gdl_type::integer, accessor::integer, 1, 1},
    {skin_preset, gdl_type::string, accessor::string, 1, 1},
    {envelope_n, gdl_type::integer, accessor::integer, 1, 1},
    {envelope_x, gdl_type::length, accessor::length, 1, 1},
    {envelope_y, gdl_type::length, accessor::length, 1, 1},
    {n_frame_elements, gdl_type::integer, accessor::integer, 0, 0},
    {frame_element_name, gdl_type::string, accessor::string, 1, 1},
    {frame_element_type_index, gdl_type::integer, accessor::integer, 1, 1},
    {frame_element_purpose, gdl_type::string, accessor::string, 1, 1},
    {frame_element_label, gdl_type::string, accessor::string, 1, 1},
    {frame_element_anchor, gdl_type::integer, accessor::integer, 1, 1},
    {frame_element_flat, gdl_type::boolean, accessor::boolean, 1, 1},
    {frame_element_length, gdl_type::length, accessor::length, 1, 1},
    {frame_element_thick, gdl_type::length, accessor::length, 1, 1},
    {frame_element_mirror_lr, gdl_type::boolean, accessor::boolean, 1, 1},
    {frame_element_mirror_fb, gdl_type::boolean, accessor::boolean, 1, 1},
    {frame_element_polygon_n, gdl_type::integer, accessor::integer, 1, 1},
    {frame_element_polygon, gdl_type::length, accessor::length, 1, 8},
    {frame_element_polygon_s, gdl_type::integer, accessor::integer, 1, 4},
    {frame_element_position, gdl_type::length, accessor::length, 1, 3},
    {frame_element_direction, gdl_type::angle, accessor::angle, 1, 1},
    {frame_element_extension, gdl_type::length, accessor::length, 1, 2},
    {frame_element_end_type, gdl_type::integer, accessor::integer, 1, 2},
    {frame_element_skin, gdl_type::integer, accessor::integer, 1, 1},
    {member_macro, gdl_type::string, accessor::string, 1, 1},
    {member_preset, gdl_type::string, accessor::string, 1, 1},
    {member_guid, gdl_type::string, accessor::string, 1, 1},
    {member_description, gdl_type::string, accessor::string, 1, 1},
    {member_treatment, gdl_type::string, accessor::string, 1, 1},
    {member_grade, gdl_type::string, accessor::string, 1, 1},
    {member_width, gdl_type::length, accessor::length, 1, 1},
    {member_thick, gdl_type::length, accessor::length, 1, 1},
    {member_material, gdl_type::material, accessor::integer, 1, 1},
    {member_section_fill, gdl_type::fill, accessor::integer, 1, 1},
    {member_composite, gdl_type::boolean, accessor::boolean, 1, 1},
    {n_panels, gdl_type::integer, accessor::integer, 0, 0},
    {panel_type_index, gdl_type::integer, accessor::integer, 1, 1},
    {panel_purpose, gdl_type::string, accessor::string, 1, 1},
    {panel_position, gdl_type::length, accessor::length, 1, 3},
    {panel_direction, gdl_type::angle, accessor::angle, 1, 1},
    {panel_length, gdl_type::length, accessor::length, 1, 1},
    {panel_width, gdl_type::length, accessor::length, 1, 1},
    {panel_polygon_n, gdl_type::integer, accessor::integer, 1, 2},
    {panel_polygon, gdl_type::length, accessor::length, 1, 8},
    {panel_polygon_s, gdl_type::integer, accessor::integer, 1, 4},
    {panel_skin, gdl_type::integer, accessor::integer, 1, 1},
    {panel_macro, gdl_type::string, accessor::string, 1, 1},
    {panel_preset, gdl_type::string, accessor::string, 1, 1},
    {panel_guid, gdl_type::string, accessor::string, 1, 1},
    {panel_type_skin_index, gdl_type::integer, accessor::integer, 1, 1},
    {panel_description, gdl_type::string, accessor::string, 1, 1},
    {panel_treatment, gdl_type::string, accessor::string, 1, 1},
    {panel_grade, gdl_type::string, accessor::string, 1, 1},
    {panel_material, gdl_type::material, accessor::integer, 1, 1},
    {panel_section_fill, gdl_type::fill, accessor::integer, 1, 1},
    {panel_fill, gdl_type::fill, accessor::integer, 1, 1},
    {panel_pen, gdl_type::pen, accessor::integer, 1, 1},
    {panel_fill_pen, gdl_type::pen, accessor::integer, 1, 1},
    {panel_bkgd_pen, gdl_type::pen, accessor::integer, 1, 1},
    {panel_thick, gdl_type::length, accessor::length, 1, 1},
    {panel_sheet_length, gdl_type::length, accessor::length, 1, 1},
    {panel_sheet_width, gdl_type::length, accessor::length, 1, 1},
    {panel_type_used, gdl_type::boolean, accessor::boolean, 1, 1},
    {panel_label, gdl_type::string, accessor::string, 1, 1},
    {elevation_out_of_date, gdl_type::boolean, accessor::boolean, 0, 0},
    {custom_frame, gdl_type::boolean, accessor::boolean, 0, 0},
    {cutting_list, gdl_type::string, accessor::string, 0, 0},
    {panel_id, gdl_type::string, accessor::string, 0, 0},
    {wf_exterior, gdl_type::boolean, accessor::boolean, 0, 0},
    {wf_frame_prefix, gdl_type::string, accessor::string, 0, 0},
};

}  // namespace frame

namespace member {

// A framing-member object stands for one frame element, so values that are arrays in the frame are
// mostly single here. Without this part in the loaded libraries an elevation cannot be built, and
// the synchronisation gives up before it changes anything.
inline constexpr char part[] = "Tarnwick Framing Member";

// Size
inline constexpr char a[] = "A";
inline constexpr char b[] = "B";
inline constexpr char zzyzx[] = "ZZYZX";

// Identity
inline constexpr char member_name[] = "memberName";
inline constexpr char member_purpose[] = "memberPurpose";
inline constexpr char member_label[] = "memberLabel";
inline constexpr char member_macro[] = "memberMacro";
inline constexpr char member_preset[] = "memberPreset";
inline constexpr char member_guid[] = "memberGUID";
inline constexpr char member_description[] = "memberDescription";
inline constexpr char member_treatment[] = "memberTreatment";
inline constexpr char member_grade[] = "memberGrade";
inline constexpr char member_width[] = "memberWidth";
inline constexpr char member_thick[] = "memberThick";
inline constexpr char member_material[] = "memberMaterial";
inline constexpr char member_section_fill[] = "memberSectionFill";
inline constexpr char member_composite[] = "memberComposite";

// Placement and ends
inline constexpr char member_length[] = "memberLength";
inline constexpr char member_anchor[] = "memberAnchor";
inline constexpr char member_flat[] = "memberFlat";
inline constexpr char member_mirror_lr[] = "memberMirrorLR";
inline constexpr char member_mirror_fb[] = "memberMirrorFB";
// Kept apart from "memberThick", which is declared as well. The two are separate lengths, so
// changing one does not change the other.
inline constexpr char actual_thickness[] = "actualThickness";
// An array even in this single-member part, with one row and two columns. Address it by row and
// column, not as a single value.
inline constexpr char member_extension[] = "memberExtension";
inline constexpr char member_end_type[] = "memberEndType";
inline constexpr char member_z_position[] = "memberZPosition";

// Outline
inline constexpr char member_polygon_n[] = "memberPolygonN";
inline constexpr char member_polygon[] = "memberPolygon";
inline constexpr char member_polygon_s[] = "memberPolygonS";

// Comparison polygons
inline constexpr char n_comparison_polygons[] = "nComparisonPolygons";
inline constexpr char comparison_polygon_n[] = "comparisonPolygonN";
inline constexpr char comparison_polygon[] = "comparisonPolygon";

// Just six of these rows describe arrays: the extension, the end type, the two outline arrays and
// the two comparison arrays. The others are single values and must be accessed without row and
// column.
inline constexpr parameter_spec parameters[] = {
    {a, gdl_type::length, accessor::length, 0, 0},
    {b, gdl_type::length, accessor::length, 0, 0},
    {zzyzx, gdl_type::length, accessor::length, 0, 0},
    {member_name, gdl_type::string, accessor::string, 0, 0},
    {member_purpose, gdl_type::string, accessor::string, 0, 0},
    {member_label, gdl_type::string, accessor::string, 0, 0},
    {member_macro, gdl_type::string, accessor::string, 0, 0},
    {member_preset, gdl_type::string, accessor::string, 0, 0},
    {member_guid, gdl_type::string, accessor::string, 0, 0},
    {member_description, gdl_type::string, accessor::string, 0, 0},
    {member_treatment, gdl_type::string, accessor::string, 0, 0},
    {member_grade, gdl_type::string, accessor::string, 0, 0},
    {member_width, gdl_type::length, accessor::length, 0, 0},
    {member_thick, gdl_type::length, accessor::length, 0, 0},
    {member_material, gdl_type::material, accessor::integer, 0, 0},
    {member_section_fill, gdl_type::fill, accessor::integer, 0, 0},
    {member_composite, gdl_type::boolean, accessor::boolean, 0, 0},
    {member_length, gdl_type::length, accessor::length, 0, 0},
    {member_anchor, gdl_type::integer, accessor::integer, 0, 0},
    {member_flat, gdl_type::boolean, accessor::boolean, 0, 0},
    {member_mirror_lr, gdl_type::boolean, accessor::boolean, 0, 0},
    {member_mirror_fb, gdl_type::boolean, accessor::boolean, 0, 0},
    {actual_thickness, gdl_type::length, accessor::length, 0, 0},
    {member_extension, gdl_type::length, accessor::length, 1, 2},
    {member_end_type, gdl_type::integer, accessor::integer, 1, 2},
    {member_z_position, gdl_type::length, accessor::length, 0, 0},
    {member_polygon_n, gdl_type::integer, accessor::integer, 0, 0},
    {member_polygon, gdl_type::length, accessor::length, 1, 8},
    {member_polygon_s, gdl_type::integer, accessor::integer, 1, 4},
    {n_comparison_polygons, gdl_type::integer, accessor::integer, 0, 0},
    {comparison_polygon_n, gdl_type::integer, accessor::integer, 1, 1},
    {comparison_polygon, gdl_type::length, accessor::length, 1, 8},
};

}  // namespace member

namespace cutting_list {

// This is the part's real name. A frame may give the shorter alias instead, so code that resolves
// "cuttingList" has to handle the alias before it searches the libraries for a part by that name.
inline constexpr char part[] = "Tarnwick Wall Frame Cutting List";

// Size
inline constexpr char a[] = "A";
inline constexpr char b[] = "B";

// Frame
inline constexpr char panel_id[] = "panelID";

// Member rows
inline constexpr char n_members[] = "nMembers";
inline constexpr char member_label[] = "memberLabel";
inline constexpr char member_macro[] = "memberMacro";
inline constexpr char member_preset[] = "memberPreset";
inline constexpr char member_guid[] = "memberGUID";
inline constexpr char member_purpose[] = "memberPurpose";
inline constexpr char member_description[] = "memberDescription";
inline constexpr char member_treatment[] = "memberTreatment";
inline constexpr char member_grade[] = "memberGrade";
// An integer per row, like "memberMembers" after it, whose text differs by only a few letters in
// code. Both are in member_row_arrays and so exist for each row.
inline constexpr char member_num[] = "memberNum";
inline constexpr char member_members[] = "memberMembers";
inline constexpr char member_polygon_n[] = "memberPolygonN";
inline constexpr char member_polygon[] = "memberPolygon";
inline constexpr char member_polygon_s[] = "memberPolygonS";
inline constexpr char member_length[] = "memberLength";
// Declared as 100 rows of 2 columns and absent from member_row_arrays. A resize to 7 rows leaves
// this array at 100, so its size says nothing about how many member rows there are; take that from
// "nMembers".
inline constexpr char member_extension[] = "memberExtension";
// The cutting list carries this flag but no member width, thickness or material, so those values
// have to be looked up in the frame and cannot be read back from the list.
inline constexpr char member_flat[] = "memberFlat";
// Resized together to the member rows ("memberExtension" is declared with room instead).
inline constexpr const char* member_row_arrays[] = {
    member_label, member_macro, member_preset, member_guid, member_purpose, member_description,
    member_treatment, member_grade, member_num, member_members, member_polygon_n, member_polygon,
    member_polygon_s, member_length, member_flat,
};

// Panel rows
inline constexpr char n_panels[] = "nPanels";
inline constexpr char panel_label[] = "panelLabel";
inline constexpr char panel_macro[] = "panelMacro";
inline constexpr char panel_preset[] = "panelPreset";
inline constexpr char panel_guid[] = "panelGUID";
inline constexpr char panel_purpose[] = "panelPurpose";
inline constexpr char panel_description[] = "panelDescription";
inline constexpr char panel_treatment[] = "panelTreatment";
inline constexpr char panel_grade[] = "panelGrade";
// The panel counterpart of "memberNum". There is no panel array to match "memberMembers", so the
// two groups cannot be handled by one loop over paired names.
inline constexpr char panel_num[] = "panelNum";
inline constexpr char panel_polygon_n[] = "panelPolygonN";
inline constexpr char panel_polygon[] = "panelPolygon";
inline constexpr char panel_polygon_s[] = "panelPolygonS";
inline constexpr char panel_length[] = "panelLength";
inline constexpr char panel_width[] = "panelWidth";
// Resized together to the panel rows.
inline constexpr const char* panel_row_arrays[] = {
    panel_label, panel_macro, panel_preset, panel_guid, panel_purpose, panel_description, panel_treatment,
    panel_grade, panel_num, panel_polygon_n, panel_polygon, panel_polygon_s, panel_length, panel_width,
};

// Text style
inline constexpr char cutlist_font[] = "cutlist_font";
// A real number, not a length, so it must not be passed through the length accessor or converted
// as a model dimension.
inline constexpr char cutlist_font_size_1[] = "cutlist_font_size_1";
inline constexpr char cutlist_font_bold_1[] = "cutlist_font_bold_1";
inline constexpr char cutlist_font_italic_1[] = "cutlist_font_italic_1";
inline constexpr char cutlist_font_pen_1[] = "cutlist_font_pen_1";
inline constexpr char cutlist_font_size_2[] = "cutlist_font_size_2";
inline constexpr char cutlist_font_bold_2[] = "cutlist_font_bold_2";
inline constexpr char cutlist_font_italic_2[] = "cutlist_font_italic_2";
inline constexpr char cutlist_font_pen_2[] = "cutlist_font_pen_2";

// Apart from the sizes, the panel id, the two counts and the text style, these rows are arrays.
// Most start with one row and rely on a resize before a second row is written.
inline constexpr parameter_spec parameters[] = {
    {a, gdl_type::length, accessor::length, 0, 0},
    {b, gdl_type::length, accessor::length, 0, 0},
    {panel_id, gdl_type::string, accessor::string, 0, 0},
    {n_members, gdl_type::integer, accessor::integer, 0, 0},
    {member_label, gdl_type::string, accessor::string, 1, 1},
    {member_macro, gdl_type::string, accessor::string, 1, 1},
    {member_preset, gdl_type::string, accessor::string, 1, 1},
    {member_guid, gdl_type::string, accessor::string, 1, 1},
    {member_purpose, gdl_type::string, accessor::string, 1, 1},
    {member_description, gdl_type::string, accessor::string, 1, 1},
    {member_treatment, gdl_type::string, accessor::string, 1, 1},
    {member_grade, gdl_type::string, accessor::string, 1, 1},
    {member_num, gdl_type::integer, accessor::integer, 1, 1},
    {member_members, gdl_type::integer, accessor::integer, 1, 1},
    {member_polygon_n, gdl_type::integer, accessor::integer, 1, 1},
    {member_polygon, gdl_type::length, accessor::length, 1, 8},
    {member_polygon_s, gdl_type::integer, accessor::integer, 1, 4},
    {member_length, gdl_type::length, accessor::length, 1, 1},
    {member_extension, gdl_type::length, accessor::length, 100, 2},
    {member_flat, gdl_type::boolean, accessor::boolean, 1, 1},
    {n_panels, gdl_type::integer, accessor::integer, 0, 0},
    {panel_label, gdl_type::string, accessor::string, 1, 1},
    {panel_macro, gdl_type::string, accessor::string, 1, 1},
    {panel_preset, gdl_type::string, accessor::string, 1, 1},
    {panel_guid, gdl_type::string, accessor::string, 1, 1},
    {panel_purpose, gdl_type::string, accessor::string, 1, 1},
    {panel_description, gdl_type::string, accessor::string, 1, 1},
    {panel_treatment, gdl_type::string, accessor::string, 1, 1},
    {panel_grade, gdl_type::string, accessor::string, 1, 1},
    {panel_num, gdl_type::integer, accessor::integer, 1, 1},
    {panel_polygon_n, gdl_type::integer, accessor::integer, 1, 2},
    {panel_polygon, gdl_type::length, accessor::length, 1, 8},
    {panel_polygon_s, gdl_type::integer, accessor::integer, 1, 1},
    {panel_length, gdl_type::length, accessor::length, 1, 1},
    {panel_width, gdl_type::length, accessor::length, 1, 1},
    {cutlist_font, gdl_type::string, accessor::string, 0, 0},
    {cutlist_font_size_1, gdl_type::real, accessor::real, 0, 0},
    {cutlist_font_bold_1, gdl_type::boolean, accessor::boolean, 0, 0},
    {cutlist_font_italic_1, gdl_type::boolean, accessor::boolean, 0, 0},
    {cutlist_font_pen_1, gdl_type::pen, accessor::integer, 0, 0},
    {cutlist_font_size_2, gdl_type::real, accessor::real, 0, 0},
    {cutlist_font_bold_2, gdl_type::boolean, accessor::boolean, 0, 0},
    {cutlist_font_italic_2, gdl_type::boolean, accessor::boolean, 0, 0},
    {cutlist_font_pen_2, gdl_type::pen, accessor::integer, 0, 0},
};

}  // namespace cutting_list

namespace label {

inline constexpr char part[] = "Tarnwick Wall Frame Label";

// Size
inline constexpr char a[] = "A";
inline constexpr char b[] = "B";

// The smallest kind of table, yet still needed: the part list takes its parameters from here, and
// a label has to be looked up by the label type, not as an object.
inline constexpr parameter_spec parameters[] = {
    {a, gdl_type::length, accessor::length, 0, 0},
    {b, gdl_type::length, accessor::length, 0, 0},
};

}  // namespace label

namespace marker {

inline constexpr char part[] = "Tarnwick Wall Frame Marker";

// Size
inline constexpr char a[] = "A";
inline constexpr char b[] = "B";

// Marker
inline constexpr char gs_show_det_name[] = "GS_ShowDetName";

inline constexpr parameter_spec parameters[] = {
    {a, gdl_type::length, accessor::length, 0, 0},
    {b, gdl_type::length, accessor::length, 0, 0},
    {gs_show_det_name, gdl_type::boolean, accessor::boolean, 0, 0},
};

}  // namespace marker

namespace truck {

// Nothing but A and B is declared for this part, so any further data about a drop-off point has to
// be kept somewhere other than in parameters listed here.
inline constexpr char part[] = "Tarnwick Truck Drop-off Point";

// Size
inline constexpr char a[] = "A";
inline constexpr char b[] = "B";

inline constexpr parameter_spec parameters[] = {
    {a, gdl_type::length, accessor::length, 0, 0},
    {b, gdl_type::length, accessor::length, 0, 0},
};

}  // namespace truck

namespace wall_frame_subtype {

// A name without a parameter table: its row in the part list has an empty span, and a loop over it
// simply does nothing. Frames are tied to the subtype by wall_frame_subtype_id and not by this
// text, so the id is what must stay the same in both places.
inline constexpr char part[] = "Tarnwick Wall Frame Subtype";

}  // namespace wall_frame_subtype

// Every part, in the order a project loads them: the subtype before the frame.
inline constexpr part_spec parts[] = {
    {wall_frame_subtype::part, Archi_frame::Archi_library::type_object, nullptr, {}},
    {frame::part, Archi_frame::Archi_library::type_object, wall_frame_subtype_id, frame::parameters},
    {member::part, Archi_frame::Archi_library::type_object, nullptr, member::parameters},
    {label::part, Archi_frame::Archi_library::type_label, nullptr, label::parameters},
    {cutting_list::part, Archi_frame::Archi_library::type_object, nullptr, cutting_list::parameters},
    {marker::part, Archi_frame::Archi_library::type_object, nullptr, marker::parameters},
    {truck::part, Archi_frame::Archi_library::type_object, nullptr, truck::parameters},
};

}  // namespace part_names
