; Vellumap's installer, built by scripts/package.sh:
;   makensis -DVERSION=1.5.2 -DFILE_VERSION=1.5.2.0 -DSTAGE=folder -DOUTFILE=setup.exe vellumap.nsi
; Per user: no administrator, the program under the user's own local
; application data, every key under HKCU. The uninstaller takes away exactly
; what this adds: the files by name, the folder only when nothing else is in
; it, our keys whole and their parents only when left empty.
;
; Started without "_?=", an NSIS uninstaller copies itself into %TEMP% and
; asks for that copy's deletion at the next restart, under HKLM, which a user
; without administrator rights cannot write: the copy would stay. So the
; registered command lines run it in place, and it hands the removal of its
; own file, which Windows keeps while it runs, to a command processor that
; retries until it has ended.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "Vellumap"
!define PUBLISHER "The Vellumap developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define VERB "${PRODUCT}"
!define VERB_TEXT "Show in Vellumap"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${FILE_VERSION}"
VIAddVersionKey "ProductVersion" "${FILE_VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!include "FileFunc.nsh"

; The verb on one shell class: its menu text, icon and command line.
!macro WriteVerb CLASS ARGUMENT
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\${VERB}" "" "${VERB_TEXT}"
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\${VERB}" "Icon" '"$INSTDIR\Vellumap.exe"'
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\${VERB}\command" "" '"$INSTDIR\Vellumap.exe" "${ARGUMENT}"'
!macroend

; Our verb's key, then each parent up to Software\Classes that it leaves empty.
!macro DeleteVerb CLASS
  DeleteRegKey HKCU "Software\Classes\${CLASS}\shell\${VERB}"
  DeleteRegKey /ifempty HKCU "Software\Classes\${CLASS}\shell"
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\Vellumap.exe"
  File "${STAGE}\vellumap-scan.exe"
  File "${STAGE}\README.txt"
  !ifdef LICENSE
    File "${STAGE}\LICENSE"
  !endif
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\Vellumap.exe"

  !insertmacro WriteVerb "Directory" "%1"
  !insertmacro WriteVerb "Directory\Background" "%V"
  !insertmacro WriteVerb "Drive" "%1"

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${FILE_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\Vellumap.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro DeleteVerb "Directory"
  !insertmacro DeleteVerb "Directory\Background"
  DeleteRegKey /ifempty HKCU "Software\Classes\Directory\Background"
  DeleteRegKey /ifempty HKCU "Software\Classes\Directory"
  !insertmacro DeleteVerb "Drive"
  DeleteRegKey /ifempty HKCU "Software\Classes\Drive"
  DeleteRegKey /ifempty HKCU "Software\Classes"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"

  Delete "${SHORTCUT}"
  Delete "$INSTDIR\Vellumap.exe"
  Delete "$INSTDIR\vellumap-scan.exe"
  Delete "$INSTDIR\README.txt"
  !ifdef LICENSE
    Delete "$INSTDIR\LICENSE"
  !endif
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Last, so that the folder's going shows the work done. Only when empty:
  ; whatever else the user put there stays.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  ; Run in place, this file is still here: once this program has ended,
  ; a hidden command processor deletes it and the emptied folders, trying
  ; once a second (ping's pause) for up to a minute. It starts in Temp, since
  ; a folder that is a process's current one cannot be removed.
  IfFileExists "$INSTDIR\${UNINSTALLER}" 0 done
    SetOutPath "$TEMP"
    ExecShell "" "$SYSDIR\cmd.exe" '/c for /l %i in (1,1,60) do (del "$INSTDIR\${UNINSTALLER}" 2>nul & if not exist "$INSTDIR\${UNINSTALLER}" (rd "$INSTDIR" 2>nul & rd "$LOCALAPPDATA\Programs" 2>nul & exit) else ping -n 2 127.0.0.1 >nul )' SW_HIDE
  done:
SectionEnd
