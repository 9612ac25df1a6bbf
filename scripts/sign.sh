# Authenticode signing for scripts/package.sh (sourced, not run).
#
# With TAVRINO_SIGN_PFX (a PKCS#12 file with the certificate and its key) and
# TAVRINO_SIGN_PASSWORD set, sign_file signs a program or an MSI in place with
# osslsigncode, SHA-256; TAVRINO_SIGN_TIMESTAMP names an RFC 3161 timestamp
# server when there is one, so the signature outlives the certificate.
# Without them nothing is signed and signing_announce says so in one line.

signing_enabled() {
  [ -n "${TAVRINO_SIGN_PFX:-}" ]
}

# Checks the settings once, before anything is packed: a half-set pair is a
# mistake, not a wish for unsigned programs.
signing_announce() {
  if ! signing_enabled; then
    echo "package: TAVRINO_SIGN_PFX is not set: the programs and the MSI are not signed" >&2
    return 0
  fi
  if [ -z "${TAVRINO_SIGN_PASSWORD+set}" ]; then
    echo "package: TAVRINO_SIGN_PFX is set but TAVRINO_SIGN_PASSWORD is not" >&2
    return 1
  fi
  if [ ! -f "$TAVRINO_SIGN_PFX" ]; then
    echo "package: TAVRINO_SIGN_PFX names no file: $TAVRINO_SIGN_PFX" >&2
    return 1
  fi
  if ! command -v osslsigncode >/dev/null; then
    echo "package: osslsigncode is missing (scripts/setup.sh installs it)" >&2
    return 1
  fi
}

# sign_file FILE: signs FILE in place (the password goes through a pipe, not
# the command line, where other users could read it).
sign_file() {
  local file="$1" signed="$1.signed"
  local timestamp=()
  if [ -n "${TAVRINO_SIGN_TIMESTAMP:-}" ]; then
    timestamp=(-ts "$TAVRINO_SIGN_TIMESTAMP")
  fi
  rm -f "$signed"
  if ! printf '%s' "$TAVRINO_SIGN_PASSWORD" |
    osslsigncode sign -pkcs12 "$TAVRINO_SIGN_PFX" -readpass /dev/stdin -h sha256 \
      -n "TavrinoLink" "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null; then
    rm -f "$signed"
    echo "package: could not sign $file" >&2
    return 1
  fi
  mv -f "$signed" "$file"
}
