# Sourced by the end-to-end scripts (bash).
#
# default_settings_with KEY=VALUE...: prints the settings file that a first
# run writes when it is left at once (testing/default_settings.ini), with the
# given values in place of those keys' defaults. Fails, naming the key, on a
# key that the file does not hold.
default_settings_file="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/default_settings.ini"

default_settings_with() {
  local -A value=()
  local pair line key
  for pair in "$@"; do value[${pair%%=*}]=${pair#*=}; done
  while IFS= read -r line; do
    key=${line%%=*}
    if [[ $line == *=* && -v value[$key] ]]; then
      echo "$key=${value[$key]}"
      unset "value[$key]"
    else
      echo "$line"
    fi
  done <"$default_settings_file"
  if ((${#value[@]} > 0)); then
    echo "default_settings_with: no key ${!value[*]} in $default_settings_file" >&2
    return 1
  fi
}

# default_project_with KEY=VALUE...: the project file that a new project
# writes when the wizard is left at once (the settings file above with
# "OutputFile=" and "Language=1" after "Path="), with the given values in
# place of those keys' defaults.
default_project_with() {
  local -a settings=()
  local pair output= language=1 line
  for pair in "$@"; do
    case ${pair%%=*} in
      OutputFile) output=${pair#*=} ;;
      Language) language=${pair#*=} ;;
      *) settings+=("$pair") ;;
    esac
  done
  default_settings_with "${settings[@]}" | while IFS= read -r line; do
    echo "$line"
    if [[ $line == Path=* ]]; then
      echo "OutputFile=$output"
      echo "Language=$language"
    fi
  done
}
