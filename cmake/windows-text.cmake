# cmake -DINPUT=... -DOUTPUT=... -P windows-text.cmake
# Copies a UTF-8 text file for Windows users: CR LF line ends and a byte order mark, so that
# every Notepad opens it as UTF-8.
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUTPUT}" "${bom}${text}")
