// The procedure prolog of the written EPS files: short names for the
// operators, colour setting with grey fallbacks, dash patterns, Latin-1
// re-encoding, triangles (flat, banded and subdivided), texts, run-length
// images and the embedding of EPS files.
#include "Ps.h"

namespace zelv {

// Defines a dictionary that stays open after the prolog, so the drawing commands written later
// find its short names. The setters for colour counts and borders store state which the triangle
// operators read, so they must come first. X pops its flag bits, then value, saturation and hue,
// each as one number or eight band numbers, then the corners; shade nests one part pass per banded
// component around paint. A band from 0 to 0.5 with count 4 gives the steps 0, 0.25 and 0.5.
// BEGINEPSF and ENDEPSF work as a pair that restores both stacks and the saved state.
const char kPSProlog[] = R"PS(/kelmo 200 dict def kelmo begin
/BD {bind def} bind def
/S {save} BD
/R {restore} BD
/GS {gsave} BD
/GR {grestore} BD
/TR {translate} BD
/SC {scale} BD
/RO {rotate} BD
/NP {newpath} BD
/CP {closepath} BD
/MT {moveto} BD
/LT {lineto} BD
/RMT {rmoveto} BD
/RLT {rlineto} BD
/SK {stroke} BD
/FL {fill} BD
/SG {setgray} BD
/SW {setlinewidth} BD
systemdict /sethsbcolor known not
{/sethsbcolor {exch pop exch pop setgray} def} if
systemdict /setrgbcolor known not
{/setrgbcolor {exch pop exch pop setgray} def} if
/SHSB {sethsbcolor} BD
/SRGB {setrgbcolor} BD
/dash_modi [ [[] 0] [[3] 0] [[2] 1] [[2 1] 0] [[3 5] 5] [[2 3] 11] ] def
/DASH {dash_modi exch get aload pop setdash} BD
/#C {userdict begin /#copies exch def end} BD
/reencodedict 12 dict def
/REENC {
 reencodedict begin
 /newname exch def /basename exch def
 /basedict basename findfont def
 /newfont basedict maxlength 1 add dict def
 basedict {
  exch dup /FID ne {
   dup /Encoding eq
   {exch dup length array copy newfont 3 1 roll put}
   {exch newfont 3 1 roll put} ifelse
  } {pop pop} ifelse
 } forall
 newfont /FontName newname put
 /newenc newfont /Encoding get def
 0 2 EncVec length 1 sub {
  dup EncVec exch get exch 1 add EncVec exch get newenc 3 1 roll put
 } for
 newname newfont definefont pop
 end
} BD
/EncVec [
 8#244 /currency 8#250 /hungarumlaut 8#252 /ordfeminine 8#255 /endash
 8#257 /emdash 8#260 /ring 8#264 /acute 8#267 /periodcentered
 8#270 /cedilla 8#272 /ordmasculine
 8#300 /Agrave 8#301 /Aacute 8#302 /Acircumflex 8#303 /Atilde
 8#304 /Adieresis 8#305 /Aring 8#306 /AE 8#307 /Ccedilla
 8#310 /Egrave 8#311 /Eacute 8#312 /Ecircumflex 8#313 /Edieresis
 8#314 /Igrave 8#315 /Iacute 8#316 /Icircumflex 8#317 /Idieresis
 8#321 /Ntilde 8#322 /Ograve 8#323 /Oacute 8#324 /Ocircumflex
 8#325 /Otilde 8#326 /Odieresis 8#330 /Oslash 8#331 /Ugrave
 8#332 /Uacute 8#333 /Ucircumflex 8#334 /Udieresis 8#337 /germandbls
 8#340 /agrave 8#341 /aacute 8#342 /acircumflex 8#343 /atilde
 8#344 /adieresis 8#345 /aring 8#346 /ae 8#347 /ccedilla
 8#350 /egrave 8#351 /eacute 8#352 /ecircumflex 8#353 /edieresis
 8#354 /igrave 8#355 /iacute 8#356 /icircumflex 8#357 /idieresis
 8#361 /ntilde 8#362 /ograve 8#363 /oacute 8#364 /ocircumflex
 8#365 /otilde 8#366 /odieresis 8#370 /oslash 8#371 /ugrave
 8#372 /uacute 8#373 /ucircumflex 8#374 /udieresis 8#377 /ydieresis
 8#200 /acute 8#201 /grave 8#202 /circumflex 8#203 /tilde
 8#204 /dieresis 8#205 /cedilla 8#206 /ring 8#207 /dotlessi
 8#246 /.notdef 8#251 /.notdef 8#254 /.notdef 8#256 /.notdef
 8#261 /.notdef 8#262 /.notdef 8#263 /.notdef 8#265 /.notdef
 8#271 /.notdef 8#274 /.notdef 8#275 /.notdef 8#276 /.notdef
 8#320 /.notdef 8#327 /.notdef 8#335 /.notdef 8#336 /.notdef
 8#360 /.notdef 8#367 /.notdef 8#375 /.notdef 8#376 /.notdef
] def
/x 0 def /y 0 def /x_align 1 def /y_align 1 def /width 0 def /str () def
/angle 0 def
/bc [1 1 1] def /bo 0 def /cc 16 def /cs 1 cc div def
/cc_hue 4 def /cc_sat 255 def /cc_val 32 def
/color_data 3 string def /count_data 1 string def /image_data 768 string def
/fla 0 def
/hue_def 9 array def /sat_def 9 array def /val_def 9 array def
/hue_shade 4 array def /sat_shade 4 array def /val_shade 4 array def
/cur [0 0 0] def
/x1 0 def /y1 0 def /x2 0 def /y2 0 def /x3 0 def /y3 0 def
/c1 [0 0 0] def /c2 [0 0 0] def /c3 [0 0 0] def /ns 1 def
/ex2 0 def /ey2 0 def /ex3 0 def /ey3 0 def /d2 [0 0 0] def /d3 [0 0 0] def
/max {2 copy lt {exch} if pop} BD
/min {2 copy gt {exch} if pop} BD
/vec3_add {/vb exch def /va exch def [0 1 2 {dup va exch get exch vb exch get add} for]} BD
/vec3_div {/vs exch def /va exch def [0 1 2 {va exch get vs div} for]} BD
/vec3_mul {/vs exch def /va exch def [0 1 2 {va exch get vs mul} for]} BD
/tri_path {NP x1 y1 MT x2 y2 LT x3 y3 LT CP} BD
/tri_border {
 bo 1 and 0 ne {NP x1 y1 MT x2 y2 LT SK} if
 bo 2 and 0 ne {NP x1 y1 MT x3 y3 LT SK} if
 bo 4 and 0 ne {NP x2 y2 MT x3 y3 LT SK} if
} BD
/tri_flat {GS bc aload pop SHSB tri_path FL GR tri_border} BD
/tri_point {
 /pj exch def /pi exch def
 x1 ex2 pi mul add ex3 pj mul add y1 ey2 pi mul add ey3 pj mul add
} BD
/tri_shade {
 /ns
  x2 x1 sub abs y2 y1 sub abs max x3 x1 sub abs max y3 y1 sub abs max
  x3 x2 sub abs max y3 y2 sub abs max truncate
  0 0 1 2 {/k exch def
   c1 k get c2 k get sub abs max c1 k get c3 k get sub abs max
   c2 k get c3 k get sub abs max} for
  cc mul truncate min 1 max cvi def
 /d2 c2 c1 -1 vec3_mul vec3_add ns vec3_div def
 /d3 c3 c1 -1 vec3_mul vec3_add ns vec3_div def
 /ex2 x2 x1 sub ns div def /ey2 y2 y1 sub ns div def
 /ex3 x3 x1 sub ns div def /ey3 y3 y1 sub ns div def
 GS
 0 1 ns 1 sub {/i exch def
  0 1 ns 1 sub i sub {/j exch def
   c1 d2 i vec3_mul vec3_add d3 j vec3_mul vec3_add aload pop SHSB
   NP i j tri_point MT i 1 add j tri_point LT i j 1 add tri_point LT CP FL
   i j add ns 1 sub lt {
    NP i 1 add j tri_point MT i 1 add j 1 add tri_point LT i j 1 add tri_point LT CP FL
   } if
  } for
 } for
 GR
} BD
/paint {cur aload pop SHSB FL} BD
/part {
 6 dict begin
 /idx exch def /d exch def /next exch def
 /cnt d 8 get def
 GS clip
 0 1 d 7 get d 6 get sub cnt mul 0.000001 add floor cvi {
  /k exch def
  cur idx d 6 get k cnt div add put
  NP d 0 get d 4 get k mul add d 1 get d 5 get k mul add MT
  d 2 get d 4 get k mul add d 3 get d 5 get k mul add LT
  d 2 get d 4 get k 1 add mul add d 3 get d 5 get k 1 add mul add LT
  d 0 get d 4 get k 1 add mul add d 1 get d 5 get k 1 add mul add LT CP
  next
 } for
 GR
 end
} BD
/shade {
 GS
 /nxt {paint} def
 fla 4 and 0 ne {/nxt [/nxt load val_def 2 /part cvx] cvx def} if
 fla 2 and 0 ne {/nxt [/nxt load sat_def 1 /part cvx] cvx def} if
 fla 1 and 0 ne {/nxt [/nxt load hue_def 0 /part cvx] cvx def} if
 tri_path nxt
 GR
} BD
/image_gray {
 currentfile color_data readhexstring pop pop
 currentfile count_data readhexstring pop pop
 /n count_data 0 get def
 /g color_data 0 get 0.299 mul color_data 1 get 0.587 mul add
    color_data 2 get 0.114 mul add round cvi def
 0 1 n 1 sub {image_data exch g put} for
 image_data 0 n getinterval
} BD
/image_color {
 currentfile color_data readhexstring pop pop
 currentfile count_data readhexstring pop pop
 /n count_data 0 get def
 0 1 n 1 sub {3 mul image_data exch color_data putinterval} for
 image_data 0 n 3 mul getinterval
} BD
/X {
 /fla exch def
 fla 4 and 0 ne {8 array astore [exch aload pop cc_val] /val_def exch def}
  {cur exch 2 exch put} ifelse
 fla 2 and 0 ne {8 array astore [exch aload pop cc_sat] /sat_def exch def}
  {cur exch 1 exch put} ifelse
 fla 1 and 0 ne {8 array astore [exch aload pop cc_hue] /hue_def exch def}
  {cur exch 0 exch put} ifelse
 /y3 exch def /x3 exch def /y2 exch def /x2 exch def /y1 exch def /x1 exch def
 shade tri_border
} BD
/XB {/bo exch def X} BD
/SXNC {/cc_val exch def /cc_sat exch def /cc_hue exch def} BD
/TS {
 3 array astore /c3 exch def 3 array astore /c2 exch def 3 array astore /c1 exch def
 /y3 exch def /x3 exch def /y2 exch def /x2 exch def /y1 exch def /x1 exch def
 tri_shade tri_border
} BD
/TSB {/bo exch def TS} BD
/TF {/y3 exch def /x3 exch def /y2 exch def /x2 exch def /y1 exch def /x1 exch def tri_flat} BD
/TFB {/bo exch def TF} BD
/TFC {3 array astore /bc exch def TF} BD
/TFBC {/bo exch def TFC} BD
/STC {3 array astore /bc exch def} BD
/STNC {/cc exch def /cs 1 cc div def} BD
/STB {/bo exch def} BD
/FSS {
 /fs exch def
 /rfont REENC
 /rfont findfont [fs 0 0 fs neg 0 0] makefont setfont
} BD
/TX {/str exch def 0 str TXR} BD
/TXR {
 /str exch def /angle exch def /y_align exch def /x_align exch def /y exch def /x exch def
 GS x y TR angle RO
 /width str stringwidth pop def
 x_align 2 eq {width -2 div} {x_align 3 eq {width neg} {0} ifelse} ifelse
 y_align 1 eq {font_size} {y_align 2 eq {font_size 2 div} {0} ifelse} ifelse
 MT str show GR
} BD
/I {
 /rows exch def /cols exch def /ih exch def /iw exch def /iy exch def /ix exch def
 GS ix iy TR iw ih SC
 cols rows 8 [cols 0 0 rows 0 0]
 systemdict /colorimage known
 {{image_color} false 3 colorimage}
 {{image_gray} image} ifelse
 GR
} BD
/BEGINEPSF {
 /b4_Inc_state save def
 /dict_count countdictstack def
 /op_count count 1 sub def
 userdict begin
 /showpage {} def
 0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath
 /languagelevel where
 {pop languagelevel 1 ne {false setstrokeadjust false setoverprint} if} if
} BD
/ENDEPSF {
 count op_count sub {pop} repeat
 countdictstack dict_count sub {end} repeat
 b4_Inc_state restore
} BD
)PS";

}  // namespace zelv
