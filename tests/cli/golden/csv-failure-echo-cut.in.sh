# A C1 of 5,000 nines lies beyond the extended range: the field comes back as
# read, the message quotes it cut to 40 characters.
printf '5,%s,20,120\n' "$(head -c 5000 /dev/zero | tr '\0' '9')"
