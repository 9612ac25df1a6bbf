# Authenticode signing for scripts/package.sh (sourced, not run).
#
# With TAVRINO_SIGN_PFX (a PKCS#12 file with the certificate and its key) and
# its password in TAVRINO_SIGN_PASSWORD, or in the file TAVRINO_SIGN_PASSWORD_FILE
# names, sign_file signs a program or an MSI in place with osslsigncode,
# SHA-256. TAVRINO_SIGN_TIMESTAMP names an RFC 3161 timestamp server: a
# signature without a timestamp expires with the certificate, so signing
# without one is refused unless TAVRINO_SIGN_NO_TIMESTAMP=1 says it is meant
# (a build for testing). Without TAVRINO_SIGN_PFX nothing is signed and
# signing_announce says so in one line.
#
# The password reaches the signing tool and nothing else: it is taken out of
# the environment before any other program starts (so no child inherits it,
# and /proc/<pid>/environ of none shows it), it is never an argument (the
# process list shows those to every user), it goes to osslsigncode through a
# pipe from a shell builtin, and no line of the script's output or of a
# shell trace (bash -x) holds it.

signing_password=""

signing_enabled() {
  [ -n "${TAVRINO_SIGN_PFX:-}" ]
}

# Moves the password from the environment into a variable of this shell only.
signing_take_password() {
  local tracing=0
  case $- in *x*) tracing=1; set +x ;; esac
  if [ -n "${TAVRINO_SIGN_PASSWORD+set}" ]; then
    signing_password="$TAVRINO_SIGN_PASSWORD"
    signing_password_given=1
  elif [ -n "${TAVRINO_SIGN_PASSWORD_FILE:-}" ] && [ -r "$TAVRINO_SIGN_PASSWORD_FILE" ]; then
    IFS= read -r signing_password <"$TAVRINO_SIGN_PASSWORD_FILE" || true
    signing_password_given=1
  else
    signing_password_given=0
  fi
  unset TAVRINO_SIGN_PASSWORD
  ((tracing)) && set -x
  return 0
}

# Checks the settings once, before anything is packed: a half-set pair is a
# mistake, not a wish for unsigned programs.
signing_announce() {
  if ! signing_enabled; then
    echo "package: TAVRINO_SIGN_PFX is not set: the programs and the MSI are not signed" >&2
    return 0
  fi
  if [ "${signing_password_given:-0}" != 1 ]; then
    if [ -n "${TAVRINO_SIGN_PASSWORD_FILE:-}" ]; then
      echo "package: TAVRINO_SIGN_PASSWORD_FILE names no readable file: $TAVRINO_SIGN_PASSWORD_FILE" >&2
    else
      echo "package: TAVRINO_SIGN_PFX is set but neither TAVRINO_SIGN_PASSWORD nor TAVRINO_SIGN_PASSWORD_FILE is" >&2
    fi
    return 1
  fi
  if [ ! -f "$TAVRINO_SIGN_PFX" ]; then
    echo "package: TAVRINO_SIGN_PFX names no file: $TAVRINO_SIGN_PFX" >&2
    return 1
  fi
  if [ -z "${TAVRINO_SIGN_TIMESTAMP:-}" ]; then
    if [ "${TAVRINO_SIGN_NO_TIMESTAMP:-0}" != 1 ]; then
      echo "package: TAVRINO_SIGN_TIMESTAMP is not set: a signature without a timestamp stops being valid" \
        "when the certificate expires; name a timestamp server, or set TAVRINO_SIGN_NO_TIMESTAMP=1 for a" \
        "build that is not released" >&2
      return 1
    fi
    echo "package: signing without a timestamp (TAVRINO_SIGN_NO_TIMESTAMP=1): not for release" >&2
  fi
  if ! command -v osslsigncode >/dev/null; then
    echo "package: osslsigncode is missing (scripts/setup.sh installs it)" >&2
    return 1
  fi
}

# sign_file FILE: signs FILE in place.
sign_file() {
  local file="$1" signed="$1.signed" tracing=0 status=0
  local timestamp=()
  if [ -n "${TAVRINO_SIGN_TIMESTAMP:-}" ]; then
    timestamp=(-ts "$TAVRINO_SIGN_TIMESTAMP")
  fi
  rm -f "$signed"
  case $- in *x*) tracing=1; set +x ;; esac
  printf '%s' "$signing_password" |
    osslsigncode sign -pkcs12 "$TAVRINO_SIGN_PFX" -readpass /dev/stdin -h sha256 \
      -n "TavrinoLink" "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null || status=1
  ((tracing)) && set -x
  if ((status)); then
    rm -f "$signed"
    echo "package: could not sign $file" >&2
    return 1
  fi
  mv -f "$signed" "$file"
}
