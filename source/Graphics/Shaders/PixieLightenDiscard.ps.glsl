// Lighten colouring (see PixieLighten); a fully transparent result writes
// nothing at all, so a stencil mask keeps only the part's visible pixels.
uniform sampler2D diffuseTex; // t0

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 t = texture(diffuseTex, v_uv);
    vec3 rgb = t.rgb * 2.0 * min(v_color.rgb, vec3(0.5)) + 2.0 * max(v_color.rgb - vec3(0.5), vec3(0.0));
    float a = t.a * v_color.a;
    if (a == 0.0)
        discard;
    o_color = vec4(rgb, a);
}
